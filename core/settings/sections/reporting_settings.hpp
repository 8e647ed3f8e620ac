#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// Which periodic status reports a Tesk device sends, and how often (intervals in milliseconds).
struct tesk_reporting_settings {
    // A 4-byte word from bit 0; bits 12 to 31 belong to no member. The reporting page keeps
    // `pelk2_gps_enable_2` equal to `pelk2_gps_enable`; no page offers the two digital inputs.
    struct bit_pack {
        bit_field<bool, 1> temp_enable;
        bit_field<bool, 1> pelk2_gps_enable;
        bit_field<bool, 1> int_gps_enable;
        bit_field<bool, 1> pelk2_gps_enable_2;
        bit_field<bool, 1> misc1_din;
        bit_field<bool, 1> misc2_din;
        bit_field<bool, 1> misc1_pwmin;
        bit_field<bool, 1> misc2_pwmin;
        bit_field<bool, 1> ain1;
        bit_field<bool, 1> serdes_enable;
        bit_field<bool, 1> fan_speed_enable;
        bit_field<bool, 1> report_orientation_enable;
    };

    core::bit_pack<bit_pack, 4> flags;
    std::uint16_t temperature_interval_ms;
    std::uint16_t gps_interval_ms;
    std::uint16_t serdes_interval_ms;
    std::uint16_t io_interval_ms;
    std::uint16_t fan_speed_interval_ms;
    reserved<2> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(
    tesk_reporting_settings::bit_pack, 12,
    (temp_enable)(pelk2_gps_enable)(int_gps_enable)(pelk2_gps_enable_2)(misc1_din)(misc2_din)(misc1_pwmin)(misc2_pwmin)(ain1)(serdes_enable)(fan_speed_enable)(report_orientation_enable));
ZAR_SETTINGS_FIELDS(
    tesk_reporting_settings, 16,
    (flags)(temperature_interval_ms)(gps_interval_ms)(serdes_interval_ms)(io_interval_ms)(fan_speed_interval_ms)(reserved_0));

} // namespace zar::core

#pragma once

#include "core/options/media_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One SerDes camera link. The video numbers go to the device as they are, without units or limits.
struct serdes_camera_settings {
    // Bits 0 to 5 of a 4-byte flag area; bit 3 and bits 6 to 31 belong to no member.
    struct bit_pack {
        bit_field<bool, 1> enabled;
        bit_field<bool, 1> rtsp_stream_enabled;
        bit_field<bool, 1> auto_detect_resolution;
        reserved_bits<1> reserved_0;
        bit_field<bool, 1> tx_port_1;
        bit_field<bool, 1> tx_port_2;
    };

    core::bit_pack<bit_pack, 4> flags;
    serdes_camera_mode mode;
    reserved<1> reserved_0;
    std::uint8_t bit_pos;
    std::uint8_t video_format;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t frame_skip;
    reserved<19> reserved_1;
};

// Power over coax of the camera links. `check_sum` is the device's: carried, never computed.
struct serdes_poc_settings {
    serdes_poc_mode mode;
    reserved<6> reserved_0;
    std::uint8_t voltage;
    std::uint16_t check_sum;
};

// The SerDes pattern generator, its speeds in Mbit/s.
struct serdes_gen_settings {
    bool enable_pattern_generator;
    reserved<2> reserved_0;
    std::uint8_t mod_id;
    std::uint16_t tx_speed_mbps;
    std::uint16_t rx_speed_mbps;
    reserved<24> reserved_1;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(serdes_camera_settings::bit_pack, 6,
                    (enabled)(rtsp_stream_enabled)(auto_detect_resolution)(reserved_0)(tx_port_1)(tx_port_2));
ZAR_SETTINGS_FIELDS(serdes_camera_settings, 32,
                    (flags)(mode)(reserved_0)(bit_pos)(video_format)(width)(height)(frame_skip)(reserved_1));
ZAR_SETTINGS_FIELDS(serdes_poc_settings, 10, (mode)(reserved_0)(voltage)(check_sum));
ZAR_SETTINGS_FIELDS(serdes_gen_settings, 32,
                    (enable_pattern_generator)(reserved_0)(mod_id)(tx_speed_mbps)(rx_speed_mbps)(reserved_1));

} // namespace zar::core

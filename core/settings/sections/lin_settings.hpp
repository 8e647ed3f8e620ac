#pragma once

#include "core/options/lin_kline_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One LIN channel. `spbrg` and `brgh` drive the serial port's baud-rate generator; they are kept as
// the device sent them, not derived from `baud_rate`.
struct lin_settings {
    // The master-to-slave interval byte, from bit 0. `rsvd` is a named member: it is read and written.
    struct bit_delay {
        bit_field<std::uint8_t, 4> bit_delay;
        bit_field<std::uint8_t, 3> rsvd;
        bit_field<std::uint8_t, 1> verbose_error_check;
    };

    lin_baud_rate baud_rate;
    std::uint16_t spbrg;
    std::uint8_t brgh;
    bit_pack<bit_delay, 1> master_slave_interval_settings;
    bool disable_master_resistor;
    lin_mode mode;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(lin_settings::bit_delay, 3, (bit_delay)(rsvd)(verbose_error_check));
ZAR_SETTINGS_FIELDS(lin_settings, 10,
                    (baud_rate)(spbrg)(brgh)(master_slave_interval_settings)(disable_master_resistor)(mode));

} // namespace zar::core

#pragma once

#include "core/options/can_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_tq_timing.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One DW CAN channel, classic and FD. `transceiver_mode`, `auto_baud` and `tdc` are the device's
// raw numbers.
struct dwcan_settings {
    // The flags byte, from bit 0.
    struct bit_pack {
        bit_field<std::uint8_t, 4> inner_frame_delay25us;
        reserved_bits<1> reserved_0;
        bit_field<bool, 1> disable_retransmission;
        bit_field<std::uint8_t, 2> can_clk;
    };

    can_mode mode;
    can_timing_mode timing_mode;
    can_baud_rate baud_rate;
    std::uint8_t transceiver_mode;
    can_tq_timing tq_timing;
    std::uint8_t auto_baud;
    core::bit_pack<bit_pack, 1> flags;
    canfd_mode fd_mode;
    canfd_baud_rate fd_baud_rate;
    can_tq_timing fd_tq_timing;
    std::uint8_t tdc;
    reserved<1> reserved_0;
};

// One LSFT CAN channel: the first 12 bytes of a DW CAN channel, flags included.
struct lsftcan_settings {
    using bit_pack = dwcan_settings::bit_pack;

    can_mode mode;
    can_timing_mode timing_mode;
    can_baud_rate baud_rate;
    std::uint8_t transceiver_mode;
    can_tq_timing tq_timing;
    std::uint8_t auto_baud;
    core::bit_pack<bit_pack, 1> flags;
};

// One SW CAN channel: no flags; its transceiver mode is a setting with labels, and `auto_baud`
// moves to byte 12 behind the two-byte `auto_switch`.
struct swcan_settings {
    can_mode mode;
    can_timing_mode timing_mode;
    can_baud_rate baud_rate;
    swcan_transceiver transceiver_mode;
    can_tq_timing tq_timing;
    swcan_auto_switch auto_switch;
    std::uint8_t auto_baud;
    reserved<1> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(dwcan_settings::bit_pack, 4, (inner_frame_delay25us)(reserved_0)(disable_retransmission)(can_clk));
ZAR_SETTINGS_FIELDS(
    dwcan_settings, 22,
    (mode)(timing_mode)(baud_rate)(transceiver_mode)(tq_timing)(auto_baud)(flags)(fd_mode)(fd_baud_rate)(fd_tq_timing)(tdc)(reserved_0));
ZAR_SETTINGS_FIELDS(lsftcan_settings, 12,
                    (mode)(timing_mode)(baud_rate)(transceiver_mode)(tq_timing)(auto_baud)(flags));
ZAR_SETTINGS_FIELDS(swcan_settings, 14,
                    (mode)(timing_mode)(baud_rate)(transceiver_mode)(tq_timing)(auto_switch)(auto_baud)(reserved_0));

} // namespace zar::core

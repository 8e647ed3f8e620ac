#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The device-wide options of the automotive-Ethernet ports. `mode` is a plain number: the tap forms
// write 0 for a tap, 2 for a cut-through tap and 1 for independent ports (a switch with
// `enable_switch`). The tap-pair words have no inner structure here.
struct ae_general_settings {
    // Bit k - 1 taps ports 2k - 1 and 2k.
    struct tap_ports {
        bit_field<bool, 1> tap_1;
        bit_field<bool, 1> tap_2;
        bit_field<bool, 1> tap_3;
        bit_field<bool, 1> tap_4;
        bit_field<bool, 1> tap_5;
        bit_field<bool, 1> tap_6;
        bit_field<bool, 1> tap_7;
        bit_field<bool, 1> tap_8;
    };

    // A 4-byte word from bit 0; bits 4 to 31 belong to no member.
    struct bit_pack {
        bit_field<bool, 1> enable_switch;
        bit_field<bool, 1> enable_ptp;
        bit_field<bool, 1> report_link_quality;
        bit_field<bool, 1> enable_tx_receipts;
    };

    std::uint8_t mode;
    core::bit_pack<tap_ports, 1> t_flags;
    reserved<2> reserved_0;
    std::uint16_t tap_pair_0;
    std::uint16_t tap_pair_1;
    std::uint16_t tap_pair_2;
    std::uint16_t tap_pair_3;
    std::uint16_t tap_pair_4;
    std::uint16_t tap_pair_5;
    core::bit_pack<bit_pack, 4> flags;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(ae_general_settings::tap_ports, 8, (tap_1)(tap_2)(tap_3)(tap_4)(tap_5)(tap_6)(tap_7)(tap_8));
ZAR_SETTINGS_FIELDS(ae_general_settings::bit_pack, 4,
                    (enable_switch)(enable_ptp)(report_link_quality)(enable_tx_receipts));
ZAR_SETTINGS_FIELDS(
    ae_general_settings, 20,
    (mode)(t_flags)(reserved_0)(tap_pair_0)(tap_pair_1)(tap_pair_2)(tap_pair_3)(tap_pair_4)(tap_pair_5)(flags));

} // namespace zar::core

#pragma once

#include "core/options/ethernet_options.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One automotive-Ethernet port: link mode, MAC spoofing between its two addresses and port flags.
// The flag bits and `port_dest` are only carried between the device and the tree.
struct ae_settings {
    // Bytes 14 and 15 from bit 0; bits 14 and 15 belong to no member.
    struct bit_pack {
        bit_field<bool, 1> mac_spoofing_enabled;
        bit_field<ae_spoofing_direction, 1> spoofing_direction;
        bit_field<ae_link_speed, 2> link_speed;
        bit_field<ae_phy_mode, 1> phy_mode;
        bit_field<bool, 1> mac_sec_enabled;
        bit_field<bool, 1> compliance_mode_enabled;
        bit_field<bool, 1> cut_through;
        bit_field<bool, 1> snf_tap;
        bit_field<bool, 1> disable_tap;
        bit_field<bool, 1> tx_receipts;
        bit_field<std::uint8_t, 2> port_dest;
        bit_field<bool, 1> tc10_fwd;
    };

    ae_mode mode;
    bool preemption_en;
    mac_address original_addr;
    mac_address spoof_addr;
    core::bit_pack<bit_pack, 2> flags;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(
    ae_settings::bit_pack, 12,
    (mac_spoofing_enabled)(spoofing_direction)(link_speed)(phy_mode)(mac_sec_enabled)(compliance_mode_enabled)(cut_through)(snf_tap)(disable_tap)(tx_receipts)(port_dest)(tc10_fwd));
ZAR_SETTINGS_FIELDS(ae_settings, 16, (mode)(preemption_en)(original_addr)(spoof_addr)(flags));

} // namespace zar::core

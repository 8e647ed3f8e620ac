#pragma once

#include "core/options/ethernet_options.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/bits/wide_flag.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One 10G Ethernet port: a 32-bit flag word, its IPv4 configuration and its link speed.
struct ethernet10g_settings {
    // The four flag bytes as one little-endian word, from bit 0; every bit has a member. `phy_mode`
    // is a one-bit number, and `rsvd` the device's eleven bits 20 to 30, shown as one flag.
    struct bit_pack {
        bit_field<bool, 1> full_duplex;
        bit_field<bool, 1> auto_negotiate;
        bit_field<bool, 1> enable_tcp_ip;
        bit_field<bool, 1> enable_rtsp;
        bit_field<bool, 1> enable_zar_hosting;
        bit_field<bool, 1> config_not_allowed;
        bit_field<bool, 1> zar_sfp_detected;
        bit_field<bool, 1> link_mode;
        bit_field<std::uint8_t, 1> phy_mode;
        bit_field<bool, 1> mode;
        bit_field<bool, 1> compliance_test;
        bit_field<bool, 1> enable_packet_checker;
        bit_field<bool, 1> enable_packet_generator;
        bit_field<bool, 1> ip_config_not_allowed;
        bit_field<bool, 1> cut_through_enabled;
        bit_field<bool, 1> snf_tap_enabled;
        bit_field<bool, 1> tap_to_host_disabled;
        bit_field<bool, 1> macsec_enabled;
        bit_field<bool, 1> show_tap_tx_receipts;
        bit_field<bool, 1> enable_static_port_tcp;
        wide_flag<11> rsvd;
        bit_field<bool, 1> comm_in_use;
    };

    core::bit_pack<bit_pack, 4> flags;
    ipv4_address ip;
    ipv4_address net_mask;
    ipv4_address gateway;
    ethernet_link_speed link_speed;
    reserved<7> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(ethernet10g_settings::bit_pack, 22,
                    (full_duplex)(auto_negotiate)(enable_tcp_ip)(enable_rtsp)(enable_zar_hosting)(config_not_allowed)(zar_sfp_detected)(link_mode)(phy_mode)(mode)(compliance_test)(enable_packet_checker)(enable_packet_generator)(ip_config_not_allowed)(cut_through_enabled)(snf_tap_enabled)(tap_to_host_disabled)(macsec_enabled)(show_tap_tx_receipts)(enable_static_port_tcp)(rsvd)(comm_in_use));
ZAR_SETTINGS_FIELDS(ethernet10g_settings, 24, (flags)(ip)(net_mask)(gateway)(link_speed)(reserved_0));

} // namespace zar::core

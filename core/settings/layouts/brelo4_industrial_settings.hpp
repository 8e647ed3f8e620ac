#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Brelo 4 Industrial: the channel sections first, then the device
// settings, with the network enables in three 16-bit words.
struct brelo4_industrial_settings {
    // Bits 0 to 3 of a 4-byte flag area; the other bits belong to no member.
    struct bit_pack {
        bit_field<bool, 1> disable_usb_check_on_boot;
        bit_field<bool, 1> enable_latency_test;
        bit_field<bool, 1> bus_message_to_android;
        bit_field<bool, 1> enable_pc_ethernet_comm;
    };

    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    ethernet_settings ethernet;
    lin_settings lin_1;
    iso9141_kwp_settings kline_1;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    std::int16_t iso15765_offset;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::uint16_t net_enables_1;
    std::uint16_t net_enables_2;
    std::uint16_t net_enables_3;
    reserved<2> reserved_2;
    std::uint64_t can_terminations;
    core::bit_pack<bit_pack, 4> flags;
    ethernet2_settings ethernet_2;
};
ZAR_SETTINGS_FIELDS(brelo4_industrial_settings::bit_pack, 4,
                    (disable_usb_check_on_boot)(enable_latency_test)(bus_message_to_android)(enable_pc_ethernet_comm));
ZAR_SETTINGS_FIELDS(
    brelo4_industrial_settings, 228,
    (dwcan_1)(dwcan_2)(ethernet)(lin_1)(kline_1)(pwr_man_timeout)(pwr_man_enable)(enable_performance_blast_test)(reserved_0)(iso15765_offset)(enable_network_on_boot)(reserved_1)(net_enables_1)(net_enables_2)(net_enables_3)(reserved_2)(can_terminations)(flags)(ethernet_2));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<brelo4_industrial_settings>;

} // namespace zar::core

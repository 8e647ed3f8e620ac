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
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Brelo 4-4 and 4-2EL. The network enables are split into a 32-bit
// and a 16-bit word far apart, and the power-management time-out is only 16 bits here.
struct brelo4_4_settings {
    // Bits 0 and 1 of a 4-byte flag area; the other bits belong to no member.
    struct bit_pack {
        bit_field<bool, 1> enable_latency_test;
        bit_field<brelo4_4_interface, 1> interface_type;
    };

    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    std::uint32_t net_enables_1;
    lin_settings lin_1;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::int16_t iso15765_offset;
    reserved<2> reserved_2;
    iso9141_kwp_settings kline_1;
    std::uint16_t net_enables_2;
    text_api_settings text_api;
    std::uint64_t can_terminations;
    ethernet_settings ethernet_1;
    core::bit_pack<bit_pack, 4> flags;
    power_management pwr_man_enable;
    std::uint16_t pwr_man_timeout;
    ethernet2_settings ethernet_2;
};
ZAR_SETTINGS_FIELDS(brelo4_4_settings::bit_pack, 2, (enable_latency_test)(interface_type));
ZAR_SETTINGS_FIELDS(
    brelo4_4_settings, 342,
    (enable_performance_blast_test)(reserved_0)(dwcan_1)(dwcan_2)(dwcan_3)(dwcan_4)(net_enables_1)(lin_1)(enable_network_on_boot)(reserved_1)(iso15765_offset)(reserved_2)(kline_1)(net_enables_2)(text_api)(can_terminations)(ethernet_1)(flags)(pwr_man_enable)(pwr_man_timeout)(ethernet_2));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<brelo4_4_settings>;

} // namespace zar::core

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
#include "core/settings/sections/wbms_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-wBMS gateway. The last two network-enable words follow the
// gateway settings instead of their siblings, and the fifth is 64 bits wide.
struct teskwbms_settings {
    // Bits 0 to 2 of a 4-byte flag area; the other bits belong to no member.
    struct bit_pack {
        bit_field<bool, 1> disable_usb_check_on_boot;
        bit_field<bool, 1> enable_latency_test;
        bit_field<bool, 1> enable_pc_ethernet_comm;
    };

    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    std::uint64_t can_terminations;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    std::uint16_t net_enables_1;
    std::uint16_t net_enables_2;
    std::uint16_t net_enables_3;
    std::int16_t iso15765_offset;
    core::bit_pack<bit_pack, 4> flags;
    ethernet_settings ethernet;
    ethernet2_settings ethernet_2;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    reserved<10> reserved_2;
    spi_port_settings spi_config;
    wil_connection_settings wil_1;
    wil_connection_settings wil_2;
    std::uint16_t wil_1_network_metadata_buff_count;
    std::uint16_t wil_2_network_metadata_buff_count;
    wbms_gateway_settings gateway;
    std::uint16_t net_enables_4;
    std::uint64_t net_enables_5;
};
ZAR_SETTINGS_FIELDS(teskwbms_settings::bit_pack, 3,
                    (disable_usb_check_on_boot)(enable_latency_test)(enable_pc_ethernet_comm));
ZAR_SETTINGS_FIELDS(teskwbms_settings, 156,
                    (enable_performance_blast_test)(reserved_0)(can_terminations)(dwcan_1)(dwcan_2)(net_enables_1)(net_enables_2)(net_enables_3)(iso15765_offset)(flags)(ethernet)(ethernet_2)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(reserved_2)(spi_config)(wil_1)(wil_2)(wil_1_network_metadata_buff_count)(wil_2_network_metadata_buff_count)(gateway)(net_enables_4)(net_enables_5));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teskwbms_settings>;

} // namespace zar::core

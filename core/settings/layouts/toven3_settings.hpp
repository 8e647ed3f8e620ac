#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/linux_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/sections/toven3_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix TOVEN 3. `dwcan_8` follows `dwcan_1`, the second CAN group
// follows the gPTP section, and the 64-bit words carry whole network and termination sets.
// `selectable_network_N` picks the kind of its switchable channel; the sections of every kind
// stay in the block side by side.
struct toven3_settings {
    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::uint16_t misc_io_on_report_events;
    power_management pwr_man_enable;
    std::int16_t iso15765_offset;
    std::uint16_t slave_vnet_a;
    reserved<4> reserved_2;
    std::uint64_t can_terminations_1;
    std::uint64_t net_enables_1;
    std::uint32_t pwr_man_timeout;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_8;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    dwcan_settings dwcan_5;
    dwcan_settings dwcan_6;
    dwcan_settings dwcan_7;
    lin_settings lin_1;
    lin_settings lin_2;
    iso9141_kwp_settings kline_1;
    iso9141_kwp_settings kline_2;
    ethernet_settings ethernet_1_1;
    time_sync_settings time_sync;
    text_api_settings text_api;
    bit_pack<toven3_flags, 4> flags;
    disk_settings disk;
    std::uint16_t misc_io_report_period;
    std::uint16_t ain_threshold;
    std::uint16_t misc_io_analog_enable;
    std::uint16_t digital_io_threshold_ticks;
    std::uint16_t digital_io_threshold_enable;
    std::uint16_t misc_io_initial_ddr;
    std::uint16_t misc_io_initial_latch;
    ethernet2_settings ethernet_2_1;
    ethernet_settings ethernet_1_2;
    ethernet2_settings ethernet_2_2;
    toven3_linux_settings linux_settings;
    tesk_gptp_settings eth_gptp;
    dwcan_settings dwcan_9;
    dwcan_settings dwcan_10;
    dwcan_settings dwcan_11;
    dwcan_settings dwcan_12;
    dwcan_settings dwcan_13;
    dwcan_settings dwcan_14;
    dwcan_settings dwcan_15;
    dwcan_settings dwcan_16;
    swcan_settings swcan_1;
    swcan_settings swcan_2;
    lsftcan_settings lsftcan_1;
    lsftcan_settings lsftcan_2;
    ethernet_settings ethernet_1_3;
    ethernet2_settings ethernet_2_3;
    lin_settings lin_3;
    lin_settings lin_4;
    lin_settings lin_5;
    lin_settings lin_6;
    lin_settings lin_7;
    lin_settings lin_8;
    iso9141_kwp_settings kline_3;
    iso9141_kwp_settings kline_4;
    iso9141_kwp_settings kline_5;
    iso9141_kwp_settings kline_6;
    toven3_selectable_network selectable_network_1;
    toven3_selectable_network selectable_network_2;
    std::uint64_t net_enables_2;
    std::uint64_t can_terminations_2;
    std::uint16_t iso_tester_pullup_enable;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
    toven3_linux_time_sync network_time_sync;
};
ZAR_SETTINGS_FIELDS(toven3_settings,
                    1722, (enable_performance_blast_test)(reserved_0)(enable_network_on_boot)(reserved_1)(misc_io_on_report_events)(pwr_man_enable)(iso15765_offset)(slave_vnet_a)(reserved_2)(can_terminations_1)(net_enables_1)(pwr_man_timeout)(dwcan_1)(dwcan_8)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(dwcan_6)(dwcan_7)(lin_1)(lin_2)(kline_1)(kline_2)(ethernet_1_1)(time_sync)(text_api)(flags)(disk)(misc_io_report_period)(ain_threshold)(misc_io_analog_enable)(digital_io_threshold_ticks)(digital_io_threshold_enable)(misc_io_initial_ddr)(misc_io_initial_latch)(ethernet_2_1)(ethernet_1_2)(ethernet_2_2)(linux_settings)(eth_gptp)(dwcan_9)(dwcan_10)(dwcan_11)(dwcan_12)(dwcan_13)(dwcan_14)(dwcan_15)(dwcan_16)(swcan_1)(swcan_2)(lsftcan_1)(lsftcan_2)(ethernet_1_3)(ethernet_2_3)(lin_3)(lin_4)(lin_5)(lin_6)(lin_7)(lin_8)(kline_3)(kline_4)(kline_5)(kline_6)(selectable_network_1)(selectable_network_2)(net_enables_2)(can_terminations_2)(iso_tester_pullup_enable)(cmp_global)(cmp_stream_data)(network_time_sync));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<toven3_settings>;

} // namespace zar::core

#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/ae_general_settings.hpp"
#include "core/settings/sections/ae_settings.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/logger_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Sennet. `can_switch_mode` picks DW CAN 6 and 7 or the two SW
// CAN channels; all four sections stay in the block. Unlike its siblings, `iso15765_offset` is
// unsigned here, the reserved word is spelt `iso_9141_reserved_1` in the settings files, and the
// latency test is a byte of its own.
struct tesksennet_settings {
    bool enable_performance_blast_test;
    // Fills offset 1 behind the bool at 0, so ae_general starts at 2.
    reserved<1> reserved_0;
    ae_general_settings ae_general;
    ae_settings ae_1;
    ae_settings ae_2;
    ae_settings ae_3;
    ae_settings ae_4;
    ae_settings ae_5;
    ae_settings ae_6;
    ae_settings ae_7;
    ae_settings ae_8;
    ae_settings ae_9;
    ae_settings ae_10;
    ae_settings ae_11;
    ae_settings ae_12;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_8;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    dwcan_settings dwcan_5;
    dwcan_settings dwcan_6;
    dwcan_settings dwcan_7;
    swcan_settings swcan_1;
    // The first two enable words alternate with the two SW CAN sections, so they are not adjacent
    // and cannot be read as one 32-bit value.
    std::uint16_t net_enables_1;
    swcan_settings swcan_2;
    std::uint16_t net_enables_2;
    lin_settings lin_1;
    std::uint16_t misc_io_initial_ddr;
    std::uint16_t misc_io_initial_latch;
    std::uint16_t misc_io_report_period;
    std::uint16_t misc_io_on_report_events;
    std::uint16_t misc_io_analog_enable;
    std::uint16_t ain_sample_period;
    std::uint16_t ain_threshold;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    // The raw word 0xFFFF reads as 65535 here, but as -1 in the layouts that declare this member
    // signed. Code shared between models must not assume one type.
    std::uint16_t iso15765_offset;
    // The field list takes this spelling as it stands, so renaming the member to match the other
    // layouts would also change its key in the settings files.
    std::uint16_t iso_9141_reserved_1;
    iso9141_kwp_settings kline_1;
    std::uint16_t idle_wakeup_net_enables_1;
    std::uint16_t idle_wakeup_net_enables_2;
    std::uint16_t net_enables_3;
    std::uint16_t idle_wakeup_net_enables_3;
    // The sections it chooses between are separate members, not a union. A change of mode
    // therefore moves no offset, and the channels not picked keep their stored values.
    tesksennet_selectable_network can_switch_mode;
    text_api_settings text_api;
    time_sync_settings time_sync;
    bool enable_latency_test;
    reserved<1> reserved_2;
    tesk_reporting_settings reporting;
    disk_settings disk;
    // The same four-byte pack of logger_settings appears in teskmorvane_settings, so a change to
    // those bits affects both layouts.
    bit_pack<logger_settings, 4> logger;
    ethernet2_settings ethernet_1;
    ethernet2_settings ethernet_2;
    std::uint16_t net_enables_4;
    tesk_gptp_settings eth_gptp;
    // Brings the enable bits to 4 * 16 + 64 = 128, while the three wake-up words hold 3 * 16 = 48.
    std::uint64_t net_enables_5;
};
// A member added to the struct has to be entered here at the same position, since the serializer
// learns of the members through this list.
ZAR_SETTINGS_FIELDS(tesksennet_settings, 776, (enable_performance_blast_test)(reserved_0)(ae_general)(ae_1)(ae_2)(ae_3)(ae_4)(ae_5)(ae_6)(ae_7)(ae_8)(ae_9)(ae_10)(ae_11)(ae_12)(dwcan_1)(dwcan_8)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(dwcan_6)(dwcan_7)(swcan_1)(net_enables_1)(swcan_2)(net_enables_2)(lin_1)(misc_io_initial_ddr)(misc_io_initial_latch)(misc_io_report_period)(misc_io_on_report_events)(misc_io_analog_enable)(ain_sample_period)(ain_threshold)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(iso_9141_reserved_1)(kline_1)(idle_wakeup_net_enables_1)(idle_wakeup_net_enables_2)(net_enables_3)(idle_wakeup_net_enables_3)(can_switch_mode)(text_api)(time_sync)(enable_latency_test)(reserved_2)(reporting)(disk)(logger)(ethernet_1)(ethernet_2)(net_enables_4)(eth_gptp)(net_enables_5));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<tesksennet_settings>;

} // namespace zar::core

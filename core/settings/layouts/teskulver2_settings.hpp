/*
 * Declares a settings block member by member in its stored order and repeats that order in a field
 * list for settings_serializer. Two-byte packing, switched on after the includes, keeps the
 * compiler from aligning the 32-bit and 64-bit members more widely than the block does. The flag
 * bits come from a shared type instead of one defined here. Other files use the serializer
 * instantiated in the layout's source.
 */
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
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/tesk_flags.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Ulver 2. `net_enables_3` sits among the idle-wakeup words and
// `net_enables_4`, 64 bits wide, ends the block. `iso15765_offset` is unsigned on this model.
struct teskulver2_settings {
    using bit_pack = tesk_flags;

    bool enable_performance_blast_test;
    // Takes offset 1 behind the one-byte bool, which puts ae_general at 2.
    reserved<1> reserved_0;
    ae_general_settings ae_general;
    ae_settings ae_1;
    ae_settings ae_2;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    std::uint16_t net_enables_1;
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
    // As an unsigned value 0xFFFF means 65535; a signed member, as in teskmorvane_settings, would
    // give -1.
    std::uint16_t iso15765_offset;
    std::uint16_t iso9141_reserved_1;
    iso9141_kwp_settings kline_1;
    std::uint16_t idle_wakeup_net_enables_1;
    std::uint16_t idle_wakeup_net_enables_2;
    std::uint16_t net_enables_3;
    std::uint16_t idle_wakeup_net_enables_3;
    // Holds two bytes between the last wake-up word and text_api. Dropping it would move every
    // later member forward by two.
    reserved<2> reserved_2;
    text_api_settings text_api;
    std::uint16_t pc_com_mode;
    time_sync_settings time_sync;
    // Without core:: the name would mean the alias bit_pack declared in this struct, which is
    // tesk_flags and not a template.
    core::bit_pack<bit_pack, 2> flags;
    tesk_reporting_settings reporting;
    ethernet2_settings eth;
    tesk_gptp_settings eth_gptp;
    // Adds 64 bits to the three 16-bit words, 112 in all. In several sibling layouts net_enables_4
    // is a 16-bit word, so the number in the name does not tell the width.
    std::uint64_t net_enables_4;
};
// Follows the struct's order, including the three reserved areas, which have entries like the
// other members.
ZAR_SETTINGS_FIELDS(teskulver2_settings, 422,
                    (
                        enable_performance_blast_test)(reserved_0)(ae_general)(ae_1)(ae_2)(dwcan_1)(dwcan_2)(net_enables_1)(net_enables_2)(lin_1)(misc_io_initial_ddr)(misc_io_initial_latch)(misc_io_report_period)(misc_io_on_report_events)(misc_io_analog_enable)(ain_sample_period)(ain_threshold)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(iso9141_reserved_1)(kline_1)(idle_wakeup_net_enables_1)(idle_wakeup_net_enables_2)(net_enables_3)(idle_wakeup_net_enables_3)(reserved_2)(text_api)(pc_com_mode)(time_sync)(flags)(reporting)(eth)(eth_gptp)(net_enables_4));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teskulver2_settings>;

} // namespace zar::core

/*
 * Turns a raw settings block into named members and lists them for settings_serializer, which is
 * instantiated once in the layout's source. Settings that belong together are often scattered
 * through the block, so code should reach them by name and not by distance from a neighbour.
 * Two-byte packing applies from behind the includes to the end of the field list and lets wide
 * values start at any even offset. Spare bytes are declared as members, which makes them visible
 * in both the struct and the list.
 */
#pragma once

#include "core/options/device_options.hpp"
#include "core/options/lin_kline_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/sections/toven3_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix TOVEN 2. The eight CAN records lie in the order of their
// network ids, not their numbers; `net_enables_3` and `lin_6` lie far from their siblings, and each
// tester-resistor switch is followed by a spare byte.
struct toven2_settings {
    // An integer here but a bool in the sibling layouts, so it can hold values other than 0 and 1.
    // It is still one byte: reserved_0 lies at offset 1 and dwcan_1 starts at 2.
    std::uint8_t enable_performance_blast_test;
    reserved<1> reserved_0;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_8;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    dwcan_settings dwcan_5;
    dwcan_settings dwcan_6;
    dwcan_settings dwcan_7;
    swcan_settings swcan_1;
    std::uint16_t net_enables_1;
    swcan_settings swcan_2;
    std::uint16_t net_enables_2;
    lsftcan_settings lsftcan_1;
    lsftcan_settings lsftcan_2;
    lin_settings lin_1;
    // From here the misc_io words alternate with lin_2 to lin_5. Grouping either kind would keep
    // the size of the block but shift the members in between.
    std::uint16_t misc_io_initial_ddr;
    lin_settings lin_2;
    std::uint16_t misc_io_initial_latch;
    lin_settings lin_3;
    std::uint16_t misc_io_report_period;
    lin_settings lin_4;
    std::uint16_t misc_io_on_report_events;
    lin_settings lin_5;
    std::uint16_t misc_io_analog_enable;
    std::uint16_t ain_sample_period;
    std::uint16_t ain_threshold;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    // Signed on this model, so 0xFFFF reads as -1.
    std::int16_t iso15765_offset;
    std::uint16_t iso9141_kwp_enable_reserved;
    // The settings of one K-line channel are spread over three members: for channel 1 these are
    // kline_1, iso_parity_1 and, after all four channels, iso_enable_tester_resistor_1. Code that
    // copies or resets a channel has to handle all three.
    iso9141_kwp_settings_condensed kline_1;
    iso9141_parity iso_parity_1;
    iso9141_kwp_settings_condensed kline_2;
    iso9141_parity iso_parity_2;
    iso9141_kwp_settings_condensed kline_3;
    iso9141_parity iso_parity_3;
    iso9141_kwp_settings_condensed kline_4;
    iso9141_parity iso_parity_4;
    bool iso_enable_tester_resistor_1;
    // Pads the one-byte switch to two bytes, so the four switches lie two bytes apart.
    reserved<1> reserved_2;
    bool iso_enable_tester_resistor_2;
    reserved<1> reserved_3;
    bool iso_enable_tester_resistor_3;
    reserved<1> reserved_4;
    bool iso_enable_tester_resistor_4;
    reserved<1> reserved_5;
    std::uint16_t idle_wakeup_net_enables_1;
    std::uint16_t idle_wakeup_net_enables_2;
    std::uint16_t net_enables_3;
    std::uint16_t idle_wakeup_net_enables_3;
    // The CAN sections are separate members whatever this holds, so a change of mode moves nothing
    // in the block.
    toven2_selectable_network can_switch_mode;
    text_api_settings text_api;
    std::uint64_t can_terminations;
    // Continues lin_1 to lin_5 but lies behind the K-line and wake-up settings, so a loop over the
    // LIN channels cannot use a fixed stride.
    lin_settings lin_6;
    ethernet_settings ethernet;
    std::uint16_t slave_vnet_a;
    std::uint16_t slave_vnet_b;
    // Uses the flag type named for the TOVEN 3, so an edit to toven3_flags changes this layout as
    // well. The pack takes four bytes.
    bit_pack<toven3_flags, 4> flags;
    std::uint16_t digital_io_threshold_ticks;
    std::uint16_t digital_io_threshold_enable;
    time_sync_settings time_sync;
    disk_settings disk;
    // Has another type than the ethernet member above, so the two sections cannot be handled as
    // elements of one array.
    ethernet2_settings ethernet_2;
};
// Must match the struct entry for entry. The eight dwcan sections share a type, so check their
// order by name: 1, 8, then 2 to 7.
ZAR_SETTINGS_FIELDS(toven2_settings,
                    936, (enable_performance_blast_test)(reserved_0)(dwcan_1)(dwcan_8)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(dwcan_6)(dwcan_7)(swcan_1)(net_enables_1)(swcan_2)(net_enables_2)(lsftcan_1)(lsftcan_2)(lin_1)(misc_io_initial_ddr)(lin_2)(misc_io_initial_latch)(lin_3)(misc_io_report_period)(lin_4)(misc_io_on_report_events)(lin_5)(misc_io_analog_enable)(ain_sample_period)(ain_threshold)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(iso9141_kwp_enable_reserved)(kline_1)(iso_parity_1)(kline_2)(iso_parity_2)(kline_3)(iso_parity_3)(kline_4)(iso_parity_4)(iso_enable_tester_resistor_1)(reserved_2)(iso_enable_tester_resistor_2)(reserved_3)(iso_enable_tester_resistor_3)(reserved_4)(iso_enable_tester_resistor_4)(reserved_5)(idle_wakeup_net_enables_1)(idle_wakeup_net_enables_2)(net_enables_3)(idle_wakeup_net_enables_3)(can_switch_mode)(text_api)(can_terminations)(lin_6)(ethernet)(slave_vnet_a)(slave_vnet_b)(flags)(digital_io_threshold_ticks)(digital_io_threshold_enable)(time_sync)(disk)(ethernet_2));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<toven2_settings>;

} // namespace zar::core

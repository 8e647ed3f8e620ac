/*
 * Maps two settings blocks byte by byte in compile-time tables of name, offset and size. In both
 * tables the entries follow each other without a gap, so an offset equals the sum of the sizes
 * before it. An empty name marks a byte that has no key of its own.
 */
#pragma once

#include "tests/support/core/settings/documented_layout.hpp"

#include <array>

// The Tesk-Norrel and Tesk-Hadrel blocks as their documentation lays them out, member by member.
namespace zar::test_support::tesk_switch {

// The last entry starts at 386 and takes 14 bytes, so the block is 400 bytes long. Three of the 28
// entries have no name, which leaves 25 keys.
inline constexpr std::array<documented_member, 28> norrel_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"dwcan_1", 2, 22},
    {"dwcan_2", 24, 22},
    {"lin_1", 46, 10},
    {"net_enables_1", 56, 2},
    {"net_enables_2", 58, 2},
    {"net_enables_3", 60, 2},
    {"can_terminations_1", 62, 8},
    {"misc_io_analog_enable", 70, 2},
    {"pwr_man_timeout", 72, 4},
    {"pwr_man_enable", 76, 2},
    {"enable_network_on_boot", 78, 1},
    {"", 79, 1},
    {"iso15765_offset", 80, 2},
    {"iso9141_reserved_1", 82, 2},
    {"iso_tester_pullup_enable", 84, 2},
    {"iso_parity", 86, 2},
    {"iso_enable_tester_resistor", 88, 1},
    {"", 89, 1},
    {"kline_1", 90, 114},
    {"ethernet", 204, 8},
    {"text_api", 212, 72},
    {"flags", 284, 4},
    {"switch_settings", 288, 80},
    {"ethernet2", 368, 16},
    {"misc_io_on_report_events", 384, 2},
    {"disk", 386, 14},
}};

// Up to offset 288 this differs from the table above in one name, that of the word at 82. The
// switch section takes 44 bytes instead of 80, so the block ends at 332 + 16 = 348.
inline constexpr std::array<documented_member, 26> hadrel_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"dwcan_1", 2, 22},
    {"dwcan_2", 24, 22},
    {"lin_1", 46, 10},
    {"net_enables_1", 56, 2},
    {"net_enables_2", 58, 2},
    {"net_enables_3", 60, 2},
    {"can_terminations_1", 62, 8},
    {"misc_io_analog_enable", 70, 2},
    {"pwr_man_timeout", 72, 4},
    {"pwr_man_enable", 76, 2},
    {"enable_network_on_boot", 78, 1},
    {"", 79, 1},
    {"iso15765_offset", 80, 2},
    {"iso9141_reserved", 82, 2},
    {"iso_tester_pullup_enable", 84, 2},
    {"iso_parity", 86, 2},
    {"iso_enable_tester_resistor", 88, 1},
    {"", 89, 1},
    {"kline_1", 90, 114},
    {"ethernet", 204, 8},
    {"text_api", 212, 72},
    {"flags", 284, 4},
    {"switch_settings", 288, 44},
    {"ethernet_2", 332, 16},
}};

} // namespace zar::test_support::tesk_switch

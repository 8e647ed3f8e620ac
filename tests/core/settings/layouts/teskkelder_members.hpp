#pragma once

#include "tests/support/core/settings/documented_layout.hpp"

#include <array>

// The Kelder blocks as their documentation lays them out, member by member.
namespace zar::test_support::kelder {

inline constexpr std::array<documented_member, 32> kelder2_members{{
    {"ecu_id", 0, 4},
    {"enable_performance_blast_test", 4, 1},
    {"", 5, 1},
    {"flags", 6, 2},
    {"enable_network_on_boot", 8, 1},
    {"", 9, 1},
    {"dwcan_1", 10, 22},
    {"dwcan_2", 32, 22},
    {"kline_1", 54, 118},
    {"net_enables_1", 172, 8},
    {"can_terminations", 180, 8},
    {"time_sync", 188, 4},
    {"reporting", 192, 16},
    {"iso15765_offset", 208, 2},
    {"pwr_man_timeout", 210, 4},
    {"pwr_man_enable", 214, 2},
    {"eth_gptp", 216, 36},
    {"text_api", 252, 72},
    {"eth", 324, 16},
    {"ae_general", 340, 20},
    {"eth_t1", 360, 16},
    {"ae_1", 376, 16},
    {"eth_t1s_1", 392, 16},
    {"t1s_1", 408, 12},
    {"eth_t1s_2", 420, 16},
    {"t1s_2", 436, 12},
    {"net_enables_2", 448, 8},
    {"lin_1", 456, 10},
    {"t1s_ext_1", 466, 16},
    {"t1s_ext_2", 482, 16},
    {"cmp_global", 498, 4},
    {"cmp_stream_data", 502, 240},
}};

inline constexpr std::array<documented_member, 44> kelder3_members{{
    {"ecu_id", 0, 4},
    {"enable_performance_blast_test", 4, 1},
    {"", 5, 1},
    {"flags", 6, 2},
    {"enable_network_on_boot", 8, 1},
    {"", 9, 1},
    {"dwcan_1", 10, 22},
    {"dwcan_2", 32, 22},
    {"kline_1", 54, 118},
    {"net_enables_1", 172, 8},
    {"net_enables_2", 180, 8},
    {"can_terminations", 188, 8},
    {"time_sync", 196, 4},
    {"reporting", 200, 16},
    {"iso15765_offset", 216, 2},
    {"pwr_man_timeout", 218, 4},
    {"pwr_man_enable", 222, 2},
    {"eth_gptp", 224, 36},
    {"text_api", 260, 72},
    {"eth", 332, 16},
    {"ae_general", 348, 20},
    {"eth_t1", 368, 16},
    {"ae_1", 384, 16},
    {"eth_t1s_1", 400, 16},
    {"t1s_1", 416, 12},
    {"eth_t1s_2", 428, 16},
    {"t1s_2", 444, 12},
    {"eth_t1s_3", 456, 16},
    {"t1s_3", 472, 12},
    {"eth_t1s_4", 484, 16},
    {"t1s_4", 500, 12},
    {"eth_t1s_5", 512, 16},
    {"t1s_5", 528, 12},
    {"eth_t1s_6", 540, 16},
    {"t1s_6", 556, 12},
    {"lin_1", 568, 10},
    {"t1s_ext_1", 578, 16},
    {"t1s_ext_2", 594, 16},
    {"t1s_ext_3", 610, 16},
    {"t1s_ext_4", 626, 16},
    {"t1s_ext_5", 642, 16},
    {"t1s_ext_6", 658, 16},
    {"cmp_global", 674, 4},
    {"cmp_stream_data", 678, 240},
}};

// Bits 2 to 15 of the start-up flags belong to no member in either block.
inline std::vector<reserved_mask> flag_reserved_bits()
{
    return {{6, 0xFC}, {7, 0xFF}};
}

} // namespace zar::test_support::kelder

#include "core/settings/layouts/teskmorvane2_settings.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/core/settings/layouts/morvane_members.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The largest layout: its checks are split into small tables so that no one of them is slow to build.
namespace zar::core {
namespace {

using test_support::all_ones;
using namespace layout_checks;
using zar::test_support::morvane::morvane2_members;

static_assert(field_list_matches<teskmorvane2_settings>(morvane2_members),
              "teskmorvane2_settings differs from its documented layout");

TEST(teskmorvane2_settings, conforms_to_its_layout)
{
    // Bits 2 to 15 of the flags and bytes 1 to 3 of the logger belong to no member.
    std::vector<reserved_mask> reserved{{6, 0xFC}, {7, 0xFF}};
    for (const reserved_mask& logger : unnamed_flag_bits(1452, 0x00))
        reserved.push_back(logger);
    expect_layout_conforms<teskmorvane2_settings>(
        documented_layout<teskmorvane2_settings>(morvane2_members, std::move(reserved)),
        readable_sample<teskmorvane2_settings>());
}

// 1000 bytes hold `kline_8` (924 to 1041) in part and not `kline_9`.
TEST(teskmorvane2_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    expect_keys_by_length<teskmorvane2_settings>(
        morvane2_members, {{2400, 85}, {2156, 83}, {1000, 16}, {100, 9}, {98, 8}, {7, 3}, {6, 2}, {0, 0}});
}

TEST(teskmorvane2_settings, a_k_line_cut_by_the_end_reads_zeros)
{
    harness<teskmorvane2_settings> h;
    bytes block = readable_sample<teskmorvane2_settings>();
    const value cut = h.get(block, 1000);
    put(block, 1000, bytes(1400, 0));
    EXPECT_EQ(cut.at("kline_8"), h.get(block).at("kline_8"));
}

// The 64-bit words start at offsets that are not multiples of 8.
TEST(teskmorvane2_settings, words_read_and_write_at_their_offsets)
{
    expect_probes<teskmorvane2_settings>({
        {"ecu_id", 0, {0x04, 0x03, 0x02, 0x01}, u(0x01020304)},
        {"flags",
         6,
         {0x02},
         object({{"enable_latency_test", value(false)}, {"disable_usb_check_on_boot", value(true)}})},
        {"net_enables_1", 1278, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"net_enables_2", 1286, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000001)},
        {"can_terminations_1", 1294, {0x0F}, u(15)},
        {"iso15765_offset", 1322, {0xFF, 0xFF}, s(-1)},
        {"pwr_man_timeout", 1324, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 1328, {0x01, 0x00}, "Power Management"},
        {"sfp_t1l_2", 2148, {0x09}, object({{"tx_mode", u(9)}})},
    });
}

TEST(teskmorvane2_settings, values_convert_by_the_fields_kind)
{
    expect_writes<teskmorvane2_settings>({
        {"an offset past 15 bits", object({{"iso15765_offset", u(40000)}}), 1322, {}, {0x40, 0x9C}, ""},
        {"the USB check alone",
         object({{"flags", object({{"disable_usb_check_on_boot", value(true)}})}}),
         6,
         {0xFC, 0xFF},
         {0xFE, 0xFF},
         ""},
        {"the logger's first byte alone",
         object({{"logger", object({{"extraction_timeout", u(1)}})}}),
         1452,
         {0x80, 0xAA, 0xBB, 0xCC},
         {0x81, 0xAA, 0xBB, 0xCC},
         ""},
        {"an unnamed power mode", object({{"pwr_man_enable", "N/A"}}), 1328, {0x03, 0x00}, {0x03, 0x00}, ""},
    });
}

// Port N's Ethernet, PHY and extension sections sit at 1672 + 44 (N - 1), 16 and 28 bytes in.
TEST(teskmorvane2_settings, each_t1s_port_group_lies_44_bytes_after_the_one_before)
{
    harness<teskmorvane2_settings> h;
    bytes block(2400, 0);
    for (std::uint8_t port = 1; port <= 8; ++port) {
        const std::size_t group = 1672 + 44u * (port - 1u);
        put(block, group + 2, {10, 0, 3, port}); // the port's IP address
        put(block, group + 16 + 3, {port});      // its local id
        put(block, group + 28 + 1 + port % 7, {0x01});
    }
    const value tree = h.get(block);
    for (std::uint8_t port = 1; port <= 8; ++port) {
        const std::string n = std::to_string(port);
        SCOPED_TRACE("port " + n);
        EXPECT_EQ(tree.at("eth_t1s_" + n).at("ip"), value("10.0.3." + n));
        EXPECT_EQ(tree.at("t1s_" + n).at("local_id"), u(port));
        EXPECT_EQ(tree.at("t1s_ext_" + n).at("multi_id").get_array()[port % 7], value(true));

        const std::size_t group = 1672 + 44u * (port - 1u);
        bytes written(2400, 0);
        EXPECT_TRUE(h.set(object({{"eth_t1s_" + n, tree.at("eth_t1s_" + n)},
                                  {"t1s_" + n, tree.at("t1s_" + n)},
                                  {"t1s_ext_" + n, tree.at("t1s_ext_" + n)}}),
                          written));
        bytes expected(2400, 0);
        put(expected, group, slice(block, group, group + 44));
        EXPECT_EQ(written, expected);
    }
}

TEST(teskmorvane2_settings, an_absent_k_line_keeps_its_bytes_and_later_keys_are_written)
{
    harness<teskmorvane2_settings> h;
    const bytes sample = readable_sample<teskmorvane2_settings>();
    value tree = h.get(sample);
    tree.get_object().erase("kline_5");
    const bytes flipped = complement(sample);
    bytes block = flipped;
    EXPECT_TRUE(h.set(tree, block));
    EXPECT_EQ(slice(block, 570, 688), slice(flipped, 570, 688));
    EXPECT_EQ(h.get(block).at("kline_6"), tree.at("kline_6"));
    EXPECT_EQ(h.get(block).at("cmp_stream_data"), tree.at("cmp_stream_data"));
}

TEST(teskmorvane2_settings, a_failing_field_stops_the_write_there)
{
    expect_first_failures<teskmorvane2_settings>({
        {"a text id first of all", [](value& tree) { tree.at("ecu_id") = "7"; }, 0, 0,
         "\nWriting ecu_id: \n  Expected unsigned integer"},
        {"a text offset", [](value& tree) { tree.at("iso15765_offset") = "-1"; }, 1322, 1322,
         "\nWriting iso15765_offset: \n  Expected signed integer"},
        {"a LIN mode of the second run", [](value& tree) { tree.at("lin_12").at("mode") = "Turbo"; }, 2090, 2099,
         "\nWriting lin_12: \n  Writing mode: \n    Invalid option: Turbo"},
        {"an address in the tenth stream",
         [](value& tree) { tree.at("cmp_stream_data").get_array()[9].at("dest_addr") = "zz"; }, 2160, 2378,
         "\nWriting cmp_stream_data: \n  Writing array index 9: \n    Writing dest_addr: \n      Invalid MAC "
         "address: zz"},
    });
}

} // namespace
} // namespace zar::core

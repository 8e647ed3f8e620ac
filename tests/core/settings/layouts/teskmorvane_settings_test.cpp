/*
 * Checks that blocks of teskmorvane_settings bytes turn into value trees and back as the table
 * morvane_members lays down. The static_assert ties that table to the field list at compile time,
 * and the tests then move real bytes through the serializer. Reads are tried on full and shortened
 * blocks and on numbers without a label; writes are tried with partial trees, with values of the
 * wrong kind and with one spoiled field. Rows name absolute block offsets, so moving a member
 * means changing the table and the rows together.
 */
#include "core/settings/layouts/teskmorvane_settings.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/core/settings/layouts/morvane_members.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace zar::core {
namespace {

using test_support::all_ones;
using namespace layout_checks;
using zar::test_support::morvane::morvane_members;

// A mismatch stops the build, so the tests below can take names and offsets from the table.
static_assert(field_list_matches<teskmorvane_settings>(morvane_members),
              "teskmorvane_settings differs from its documented layout");

// Bit 0 carries the latency flag and bit 1 the USB flag, so (false, true) matches the byte 0x02
// and (true, true) matches 0x03.
value morvane_flags(bool latency, bool usb_check)
{
    return object({{"enable_latency_test", value(latency)}, {"disable_usb_check_on_boot", value(usb_check)}});
}

// Bits 2 to 15 of the flags and bytes 1 to 3 of the logger belong to no member.
std::vector<reserved_mask> morvane_reserved_bits()
{
    std::vector<reserved_mask> bits{{378, 0xFC}, {379, 0xFF}};
    // The 0x00 is the mask for the logger's first byte, which has no spare bits: seven hold the
    // timeout and the eighth the disable flag.
    for (const reserved_mask& logger : unnamed_flag_bits(516, 0x00))
        bits.push_back(logger);
    return bits;
}

TEST(teskmorvane_settings, conforms_to_its_layout)
{
    expect_layout_conforms<teskmorvane_settings>(
        documented_layout<teskmorvane_settings>(morvane_members, morvane_reserved_bits()),
        readable_sample<teskmorvane_settings>());
}

TEST(teskmorvane_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // Each pair is a block length and the number of keys expected from it. The 49th key,
    // sfp_t1l_1, starts at byte 1010, so a block of 1010 bytes (0 to 1009) gives 48 keys and one
    // byte more gives 49.
    expect_keys_by_length<teskmorvane_settings>(morvane_members,
                                                {{1026, 50}, {1011, 49}, {1010, 48}, {6, 2}, {5, 2}, {2, 1}, {0, 0}});
}

TEST(teskmorvane_settings, members_cut_by_the_end_read_zeros)
{
    harness<teskmorvane_settings> h;
    bytes block(1026, 0);
    put(block, 0, {0x34, 0x12, 0x56, 0x78});
    put(block, 1010, {0x02, 0, 0, 0, 0, 0, 0, 0});
    // With a length of 2, only 34 12 count, low byte first and zeros above, giving 0x1234. The 56
    // 78 behind them are in the buffer but past the length; reading them too would give
    // 0x78561234.
    EXPECT_EQ(h.get(block, 2).at("ecu_id"), u(0x1234));
    EXPECT_EQ(h.get(block, 1011).at("sfp_t1l_1"), object({{"tx_mode", u(2)}}));
}

TEST(teskmorvane_settings, fields_read_and_write_at_their_offsets)
{
    // A row gives key, offset, raw bytes and value. Words are stored low byte first, so 02 01 is
    // 0x0102. In serdes_poc the mode is at 506, the voltage at 513 (506 + 7) and the check sum at
    // 514. The logger byte 0x7F fills the seven timeout bits, 127, and leaves bit 7 clear.
    expect_probes<teskmorvane_settings>({
        {"iso15765_offset", 150, {0xFF, 0xFF}, s(-1)},
        {"iso9141_reserved_1", 152, {0x02, 0x01}, u(0x0102)},
        {"can_terminations_1", 352, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"flags", 378, {0x03}, morvane_flags(true, true)},
        {"flags", 378, {0x02}, morvane_flags(false, true)},
        {"logger", 516, {0x7F}, object({{"extraction_timeout", u(127)}, {"disable_extraction_timeout", value(false)}})},
        {"net_enables_4", 632, {0x01, 0x80}, u(0x8001)},
        {"net_enables_5", 702, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"serdes_poc",
         506,
         {0x01, 0, 0, 0, 0, 0, 0, 0x0C, 0x34, 0x12},
         object({{"mode", "Supply"}, {"voltage", u(12)}, {"check_sum", u(0x1234)}})},
        {"sfp_t1l_1", 1010, {0x02}, object({{"tx_mode", u(2)}})},
        {"sfp_t1l_2", 1018, {0x03}, object({{"tx_mode", u(3)}})},
    });
}

TEST(teskmorvane_settings, values_convert_by_the_fields_kind)
{
    // A row gives tree, offset, bytes before, bytes after and the logged text. Integers are cut to
    // the field's width: 70000 is 0x11170, so 0x1170 stays and is stored as 70 11. Flags change
    // their own bits only, as in 0xFC | 0x02 = 0xFE. A power mode is written by its label, a plain
    // number is refused, and N/A means keep what is there.
    expect_writes<teskmorvane_settings>({
        {"an offset past 16 bits", object({{"iso15765_offset", u(70000)}}), 150, {}, {0x70, 0x11}, ""},
        {"a negative offset", object({{"iso15765_offset", s(-1)}}), 150, {}, {0xFF, 0xFF}, ""},
        {"the USB check alone",
         object({{"flags", object({{"disable_usb_check_on_boot", value(true)}})}}),
         378,
         {0xFC, 0xFF},
         {0xFE, 0xFF},
         ""},
        {"both flags set", object({{"flags", morvane_flags(true, true)}}), 378, {0xFC, 0xFF}, {0xFF, 0xFF}, ""},
        {"both flags clear", object({{"flags", morvane_flags(false, false)}}), 378, {0xFF, 0xFF}, {0xFC, 0xFF}, ""},
        {"a power mode by label", object({{"pwr_man_enable", "Instant Wakeup"}}), 146, {}, {0x02, 0x00}, ""},
        {"N/A keeps the power mode", object({{"pwr_man_enable", "N/A"}}), 146, {0x07, 0x00}, {0x07, 0x00}, ""},
        {"a power mode by number",
         object({{"pwr_man_enable", u(2)}}),
         146,
         {},
         {},
         "\nWriting pwr_man_enable: \n  Invalid option: 2"},
        {"a number for a SerDes section",
         object({{"serdes_poc", u(3)}}),
         506,
         {},
         {},
         "\nWriting serdes_poc: \n  zar::core::value error: Attempted to get non object value"},
        {"the logger's first byte alone",
         object({{"logger", object({{"disable_extraction_timeout", value(true)}})}}),
         516,
         {0x05, 0xAA, 0xBB, 0xCC},
         {0x85, 0xAA, 0xBB, 0xCC},
         ""},
    });
}

TEST(teskmorvane_settings, unnamed_numbers_read_na_and_write_back_unchanged)
{
    // The second column is the path from the key down to the option, empty when the key is the
    // option itself. Each level of nesting adds one line to the message, indented by two more
    // spaces.
    expect_unnamed_kept<teskmorvane_settings>({
        {"pwr_man_enable", {}, 146, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"},
        {"serdes_cam_3", {"mode"}, 556, {0x03}, "\nReading serdes_cam_3: \n  Reading mode: \n    Invalid option: 3"},
        {"serdes_poc", {"mode"}, 506, {0xFF}, "\nReading serdes_poc: \n  Reading mode: \n    Invalid option: 255"},
    });
}

// A failure inside a SerDes or SFP section names the section and its member.
TEST(teskmorvane_settings, a_failing_field_stops_the_write_there)
{
    // The first number is the key's offset, the second the point where writing stops. That is the
    // start of the failing member, as in 514 = 506 + 8 for the check sum. For a flag it lies
    // behind the flag word: camera 4 stops at 588 = 584 + 4, the place where the mode follows, as
    // it does at 524 = 520 + 4 in camera 2.
    expect_first_failures<teskmorvane_settings>({
        {"a text offset", [](value& tree) { tree.at("iso15765_offset") = "1"; }, 150, 150,
         "\nWriting iso15765_offset: \n  Expected signed integer"},
        {"a camera mode in lower case", [](value& tree) { tree.at("serdes_cam_2").at("mode") = "splitter"; }, 520, 524,
         "\nWriting serdes_cam_2: \n  Writing mode: \n    Invalid option: splitter"},
        {"a camera flag given text", [](value& tree) { tree.at("serdes_cam_4").at("flags").at("tx_port_1") = "on"; },
         584, 588, "\nWriting serdes_cam_4: \n  Writing flags: \n    Writing tx_port_1: \n      Expected bool"},
        {"a check sum given text", [](value& tree) { tree.at("serdes_poc").at("check_sum") = "0xBEEF"; }, 506, 514,
         "\nWriting serdes_poc: \n  Writing check_sum: \n    Expected unsigned integer"},
        {"a generator speed below 0", [](value& tree) { tree.at("serdes_gen").at("rx_speed_mbps") = s(-10); }, 634, 640,
         "\nWriting serdes_gen: \n  Writing rx_speed_mbps: \n    Expected unsigned integer"},
        {"a T1L mode given text", [](value& tree) { tree.at("sfp_t1l_2").at("tx_mode") = "1"; }, 1018, 1018,
         "\nWriting sfp_t1l_2: \n  Writing tx_mode: \n    Expected unsigned integer"},
        {"a T1S extension id given text",
         [](value& tree) { tree.at("sfp_t1s_ext_2").at("multi_id").get_array()[2] = "x"; }, 750, 753,
         "\nWriting sfp_t1s_ext_2: \n  Writing multi_id: \n    Writing array index 2: \n      Expected bool"},
    });
}

} // namespace
} // namespace zar::core

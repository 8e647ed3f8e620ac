/*
 * Checks the 776-byte block of tesksennet_settings against the table sennet_members, reading bytes
 * into value trees and writing trees back. The table is matched with the field list at compile
 * time, and the tests then cover spare bits, shortened blocks, single fields, conversions and
 * failures. Much of the effort goes into the points where this layout has its own rules: an
 * unsigned offset, a CAN switch whose number 1 has no label, and a latency flag that has a byte to
 * itself.
 */
#include "core/settings/layouts/tesksennet_settings.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/core/settings/layouts/sennet_members.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"

#include <gtest/gtest.h>

namespace zar::core {
namespace {

using test_support::all_ones;
using namespace layout_checks;
using zar::test_support::sennet::sennet_members;

// The tests look up names and offsets in this table, so a mismatch is made a build error.
static_assert(field_list_matches<tesksennet_settings>(sennet_members),
              "tesksennet_settings differs from its documented layout");

TEST(tesksennet_settings, conforms_to_its_layout)
{
    // Bytes 1 to 3 of the logger belong to no member.
    expect_layout_conforms<tesksennet_settings>(
        documented_layout<tesksennet_settings>(sennet_members, unnamed_flag_bits(694, 0x00)),
        readable_sample<tesksennet_settings>());
}

TEST(tesksennet_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // iso15765_offset is the 38th key and starts at 454: 454 bytes stop just before it and give 37
    // keys, while 455 bytes hold its first byte and give 38.
    expect_keys_by_length<tesksennet_settings>(sennet_members,
                                               {{776, 56}, {700, 52}, {455, 38}, {454, 37}, {1, 1}, {0, 0}});
}

// `ethernet_1` cut after two bytes reads zeros for the rest of its section.
TEST(tesksennet_settings, a_section_cut_by_the_end_reads_zeros)
{
    harness<tesksennet_settings> h;
    bytes block = readable_sample<tesksennet_settings>();
    // This read must come before the next line clears bytes 700 to 775. Reading the cleared block
    // in full then shows what the cut section should look like.
    const value cut = h.get(block, 700);
    put(block, 700, bytes(76, 0));
    EXPECT_EQ(cut.at("ethernet_1"), h.get(block).at("ethernet_1"));
    // The comparison above would also hold if both reads were wrong in the same way, so the
    // address is checked against fixed text as well.
    EXPECT_EQ(cut.at("ethernet_1").at("ip"), value("0.0.0.0"));
}

// The offset is unsigned here, unlike in the other logger blocks.
TEST(tesksennet_settings, fields_read_and_write_at_their_offsets)
{
    // Words have their low byte first: 01 02 is 0x0201, or 513. The logger byte 0x85 splits into 5
    // in the low seven bits and a set bit 7, the disable flag.
    expect_probes<tesksennet_settings>({
        {"iso15765_offset", 454, {0xFF, 0xFF}, u(65535)},
        {"iso_9141_reserved_1", 456, {0x34, 0x12}, u(0x1234)},
        {"net_enables_3", 580, {0x01, 0x02}, u(513)},
        {"can_switch_mode", 584, {0x02, 0x00}, "SW CAN"},
        {"can_switch_mode", 584, {0x00, 0x00}, "DW CAN"},
        {"enable_latency_test", 662, {0x01}, value(true)},
        {"logger", 694, {0x85}, object({{"extraction_timeout", u(5)}, {"disable_extraction_timeout", value(true)}})},
        {"net_enables_4", 730, {0xCD, 0xAB}, u(0xABCD)},
        {"net_enables_5", 768, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"pwr_man_timeout", 446, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 450, {0x02, 0x00}, "Instant Wakeup"},
    });
}

TEST(tesksennet_settings, values_convert_by_the_fields_kind)
{
    // The timeout has seven bits, so 200 (0xC8) is cut to 72 (0x48), and the false flag leaves bit
    // 7 clear; the three bytes behind it stay. A negative offset is refused rather than wrapped,
    // and both old bytes survive. Writing the latency flag must not touch its neighbour at 663,
    // here 0xEE.
    expect_writes<tesksennet_settings>({
        {"the largest offset", object({{"iso15765_offset", u(65535)}}), 454, {}, {0xFF, 0xFF}, ""},
        {"a negative offset",
         object({{"iso15765_offset", s(-1)}}),
         454,
         {0x12, 0x34},
         {0x12, 0x34},
         "\nWriting iso15765_offset: \n  Expected unsigned integer"},
        {"N/A keeps the switch", object({{"can_switch_mode", "N/A"}}), 584, {0x01, 0x00}, {0x01, 0x00}, ""},
        {"a switch label of another model",
         object({{"can_switch_mode", "LSFT CAN"}}),
         584,
         {},
         {},
         "\nWriting can_switch_mode: \n  Invalid option: LSFT CAN"},
        {"a switch by number",
         object({{"can_switch_mode", u(2)}}),
         584,
         {},
         {},
         "\nWriting can_switch_mode: \n  Invalid option: 2"},
        {"the latency byte alone", object({{"enable_latency_test", value(true)}}), 662, {0x00, 0xEE}, {0x01, 0xEE}, ""},
        {"the logger's first byte alone",
         object({{"logger", object({{"extraction_timeout", u(200)}, {"disable_extraction_timeout", value(false)}})}}),
         694,
         {0xFF, 0xAA, 0xBB, 0xCC},
         {0x48, 0xAA, 0xBB, 0xCC},
         ""},
    });
}

TEST(tesksennet_settings, unnamed_numbers_read_na_and_write_back_unchanged)
{
    // Number 1 lies between the two labelled switch modes, 0 and 2, so a gap inside the range is
    // treated like a number far beyond it. Such a field reads as N/A, and writing N/A back keeps
    // the bytes.
    expect_unnamed_kept<tesksennet_settings>({
        {"can_switch_mode", {}, 584, {0x01, 0x00}, "\nReading can_switch_mode: \n  Invalid option: 1"},
        {"can_switch_mode", {}, 584, {0xFF, 0xFF}, "\nReading can_switch_mode: \n  Invalid option: 65535"},
        {"pwr_man_enable", {}, 450, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"},
    });
}

TEST(tesksennet_settings, a_failing_field_stops_the_write_there)
{
    // Where the two offsets differ, the failing member lies inside its section: the spoofing
    // address is at 206 = 198 + 8. Equal offsets mean that the section's first member, or a plain
    // key, fails. Options take labels only, so the number 1 for a single-wire mode is refused just
    // like an unknown text.
    expect_first_failures<tesksennet_settings>({
        {"a switch label of another model", [](value& tree) { tree.at("can_switch_mode") = "LSFT CAN"; }, 584, 584,
         "\nWriting can_switch_mode: \n  Invalid option: LSFT CAN"},
        {"a negative offset", [](value& tree) { tree.at("iso15765_offset") = s(-1); }, 454, 454,
         "\nWriting iso15765_offset: \n  Expected unsigned integer"},
        {"a port mode in lower case", [](value& tree) { tree.at("ae_3").at("mode") = "master"; }, 54, 54,
         "\nWriting ae_3: \n  Writing mode: \n    Invalid option: master"},
        {"a malformed spoofing address", [](value& tree) { tree.at("ae_12").at("spoof_addr") = "00:11:22:33:44"; }, 198,
         206, "\nWriting ae_12: \n  Writing spoof_addr: \n    Invalid MAC address: 00:11:22:33:44"},
        {"a single-wire mode by number", [](value& tree) { tree.at("swcan_2").at("mode") = u(1); }, 406, 406,
         "\nWriting swcan_2: \n  Writing mode: \n    Invalid option: 1"},
    });
}

} // namespace
} // namespace zar::core

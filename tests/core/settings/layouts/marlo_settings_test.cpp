/*
 * Checks how the 64-byte marlo_settings block turns into a value tree and back. One table of
 * names, offsets and sizes feeds the layout and short-block checks; the other tests state raw
 * bytes together with the value or log text expected for them. The comparing is mostly left to
 * shared helpers that take the settings type as template argument. Blocks are built afresh inside
 * the tests, so the tests share only the constant table and may run in any order.
 */
#include "core/settings/layouts/marlo_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <gtest/gtest.h>

namespace zar::core {
namespace {

using namespace zar::test_support;
using namespace layout_checks;

// Entries leave no gap: an offset is the previous offset plus the previous size, and the last ends
// at 60 + 4 = 64. The empty names at 45 and 49 cover single bytes without a key, so 13 of the 15
// entries are keys.
constexpr std::array<documented_member, 15> marlo_members{{
    {"ecu_id", 0, 4},
    {"dwcan_1", 4, 12},
    {"swcan_1", 16, 14},
    {"lsftcan_1", 30, 12},
    {"net_enables", 42, 2},
    {"enable_network_on_boot", 44, 1},
    {"", 45, 1},
    {"iso15765_offset", 46, 2},
    {"enable_performance_blast_test", 48, 1},
    {"", 49, 1},
    {"pwr_man_timeout", 50, 4},
    {"pwr_man_enable", 54, 2},
    {"selectable_network", 56, 2},
    {"can_terminations", 58, 2},
    {"flags", 60, 4},
}};
// Compares the table with the type's field list at compile time, so a change to one alone stops
// the build.
static_assert(field_list_matches<marlo_settings>(marlo_members));

TEST(marlo_settings, conforms_to_its_layout)
{
    // Mask 0xFC declares bits 2 to 7 of byte 60 nameless; bits 0 and 1 hold the two named flags.
    expect_layout_conforms<marlo_settings>(
        documented_layout<marlo_settings>(marlo_members, unnamed_flag_bits(60, 0xFC)),
        readable_sample<marlo_settings>());
}

TEST(marlo_settings, code_26_builds_the_layout)
{
    event_manager events;
    const auto serializer = create_settings_serializer(settings_codes::marlo, &events);
    // Ends the test on null, because the following lines dereference the pointer.
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->size(), 64u);
    const bytes sample = readable_sample<marlo_settings>();
    EXPECT_EQ(serializer->get(sample.data(), 64), read_as<marlo_settings>(&events, sample));
}

TEST(marlo_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // Pairs are block length and expected key count. A key counts once its first byte is inside:
    // at 60 flags is lost, at 42 net_enables is too, and 5 bytes still give ecu_id and a partly
    // present dwcan_1.
    expect_keys_by_length<marlo_settings>(marlo_members, {{64, 13}, {60, 12}, {42, 4}, {5, 2}, {0, 0}});
}

// The DW CAN channel lies in the record of an LSFT CAN channel, so the same bytes read alike under
// either key.
TEST(marlo_settings, dwcan_and_lsftcan_records_read_alike)
{
    harness<marlo_settings> h;
    bytes block = readable_sample<marlo_settings>();
    std::copy_n(block.begin() + 4, 12, block.begin() + 30);
    const value tree = h.get(block);
    EXPECT_EQ(tree.at("dwcan_1"), tree.at("lsftcan_1"));
    EXPECT_EQ(keys_of(tree.at("dwcan_1")),
              (std::set<std::string>{"mode", "timing_mode", "baud_rate", "transceiver_mode", "tq_timing", "auto_baud",
                                     "flags"}));
}

TEST(marlo_settings, fields_read_and_write_at_their_offsets)
{
    expect_probes<marlo_settings>({
        {"ecu_id", 0, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"net_enables", 42, {0xFF, 0xFF}, u(0xFFFF)},
        {"iso15765_offset", 46, {0xFF, 0xFF}, s(-1)},
        {"pwr_man_timeout", 50, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 54, {0x02, 0x00}, "Instant Wakeup"},
        {"selectable_network", 56, {0x02, 0x00}, "SW CAN"},
        {"can_terminations", 58, {0x03, 0x00}, u(3)},
        {"flags",
         60,
         {0x01},
         object({{"disable_usb_check_on_boot", value(true)}, {"enable_latency_test", value(false)}})},
    });
}

TEST(marlo_settings, values_convert_by_the_fields_width_and_kind)
{
    // 70000 is 0x11170, so a 16-bit word keeps 0x1170, stored low byte first as 70 11. Clearing
    // enable_latency_test alone turns FF into FD, leaving the other bits set.
    expect_writes<marlo_settings>({
        {"70000 into a 16-bit word", object({{"can_terminations", u(70000)}}), 58, {}, {0x70, 0x11}, ""},
        {"one flag alone",
         object({{"flags", object({{"enable_latency_test", value(false)}})}}),
         60,
         {0xFF, 0xFF, 0xFF, 0xFF},
         {0xFD, 0xFF, 0xFF, 0xFF},
         ""},
        {"a channel kind without a label",
         object({{"selectable_network", "LIN"}}),
         56,
         {0x01, 0x00},
         {0x01, 0x00},
         "\nWriting selectable_network: \n  Invalid option: LIN"},
        {"a scalar for a channel",
         object({{"swcan_1", value(true)}}),
         0,
         {},
         {},
         "\nWriting swcan_1: \n  zar::core::value error: Attempted to get non object value"},
    });
}

TEST(marlo_settings, unnamed_numbers_read_na_and_are_kept)
{
    expect_unnamed_kept<marlo_settings>({
        {"pwr_man_enable", {}, 54, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"},
        {"selectable_network", {}, 56, {0x03, 0x00}, "\nReading selectable_network: \n  Invalid option: 3"},
    });
}

TEST(marlo_settings, a_failing_field_stops_the_write_there)
{
    // Labels are required on writing: the number 2 is refused even though a stored 2 reads as
    // "Instant Wakeup".
    expect_first_failures<marlo_settings>({
        {"negative network enables", [](value& tree) { tree.at("net_enables") = s(-1); }, 42, 42,
         "\nWriting net_enables: \n  Expected unsigned integer"},
        {"power mode by number", [](value& tree) { tree.at("pwr_man_enable") = u(2); }, 54, 54,
         "\nWriting pwr_man_enable: \n  Invalid option: 2"},
    });
}

TEST(marlo_settings, golden_block_exports_and_imports_as_the_reviewed_yaml)
{
    bytes golden = readable_sample<marlo_settings>();
    // FE FF is -2 in the signed iso15765_offset, so the golden file also covers a negative number.
    put(golden, 46, {0xFE, 0xFF});
    expect_golden_round_trip<marlo_settings>(golden, golden_path("marlo_settings.golden.yml"));
}

} // namespace
} // namespace zar::core

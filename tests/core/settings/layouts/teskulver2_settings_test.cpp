/*
 * Checks the 422-byte block of teskulver2_settings, with its member table written out here. The
 * table is compared with the field list at compile time and then drives the conformance and
 * block-length tests. Further tests build the serializer through the factory, read and write
 * single fields, provoke conversion errors and compare a prepared block with a stored YAML file.
 * Since the block has gaps that belong to no key, one test writes over inverted bytes to show that
 * a gap keeps its content.
 */
#include "core/settings/layouts/teskulver2_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using namespace layout_checks;

// Each entry is name, offset and size in bytes, and each offset is the previous offset plus the
// previous size. An empty name marks bytes without a key. Three of the 37 entries are such gaps,
// which leaves 34 keys; the last entry ends at 414 + 8 = 422.
constexpr std::array<documented_member, 37> ulver2_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"ae_general", 2, 20},
    {"ae_1", 22, 16},
    {"ae_2", 38, 16},
    {"dwcan_1", 54, 22},
    {"dwcan_2", 76, 22},
    {"net_enables_1", 98, 2},
    {"net_enables_2", 100, 2},
    {"lin_1", 102, 10},
    {"misc_io_initial_ddr", 112, 2},
    {"misc_io_initial_latch", 114, 2},
    {"misc_io_report_period", 116, 2},
    {"misc_io_on_report_events", 118, 2},
    {"misc_io_analog_enable", 120, 2},
    {"ain_sample_period", 122, 2},
    {"ain_threshold", 124, 2},
    {"pwr_man_timeout", 126, 4},
    {"pwr_man_enable", 130, 2},
    {"enable_network_on_boot", 132, 1},
    {"", 133, 1},
    {"iso15765_offset", 134, 2},
    {"iso9141_reserved_1", 136, 2},
    {"kline_1", 138, 118},
    {"idle_wakeup_net_enables_1", 256, 2},
    {"idle_wakeup_net_enables_2", 258, 2},
    {"net_enables_3", 260, 2},
    {"idle_wakeup_net_enables_3", 262, 2},
    {"", 264, 2},
    {"text_api", 266, 72},
    {"pc_com_mode", 338, 2},
    {"time_sync", 340, 4},
    {"flags", 344, 2},
    {"reporting", 346, 16},
    {"eth", 362, 16},
    {"eth_gptp", 378, 36},
    {"net_enables_4", 414, 8},
}};
// An edit to the field list that is not repeated in the table fails here, at compile time.
static_assert(field_list_matches<teskulver2_settings>(ulver2_members));

TEST(teskulver2_settings, conforms_to_its_layout)
{
    // Bits 2 to 15 of the flags belong to no member.
    expect_layout_conforms<teskulver2_settings>(
        documented_layout<teskulver2_settings>(ulver2_members, {{344, 0xFC}, {345, 0xFF}}),
        readable_sample<teskulver2_settings>());
}

TEST(teskulver2_settings, code_14_builds_the_layout)
{
    event_manager events;
    const auto serializer = create_settings_serializer(settings_codes::teskulver2, &events);
    // The serializer is used through a pointer below, so a null result has to end the test here.
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->size(), 422u);
    const bytes sample = readable_sample<teskulver2_settings>();
    // The factory's serializer must give the same tree as reading the type directly, which shows
    // that the code leads to this layout and not to another one of equal size.
    EXPECT_EQ(serializer->get(sample.data(), 422), read_as<teskulver2_settings>(&events, sample));
}

TEST(teskulver2_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // The counts leave out the gaps. At 378 bytes eth_gptp and net_enables_4 are missing, so 32
    // keys remain; at 140 bytes kline_1, which starts at 138, is cut but still counted.
    expect_keys_by_length<teskulver2_settings>(ulver2_members, {{422, 34}, {378, 32}, {140, 22}, {1, 1}, {0, 0}});
}

// The offset is unsigned on this model, and the 64-bit network word ends the block.
TEST(teskulver2_settings, fields_read_and_write_at_their_offsets)
{
    // FF FF reads as 65535 here because the offset has no sign. In the flag word bit 0 is the
    // latency test, so 0x01 leaves the USB check false.
    expect_probes<teskulver2_settings>({
        {"net_enables_2", 100, {0x01, 0x80}, u(0x8001)},
        {"ain_threshold", 124, {0x34, 0x12}, u(0x1234)},
        {"pwr_man_enable", 130, {0x01, 0x00}, "Power Management"},
        {"iso15765_offset", 134, {0xFF, 0xFF}, u(65535)},
        {"iso9141_reserved_1", 136, {0x02, 0x01}, u(0x0102)},
        {"net_enables_3", 260, {0x05, 0x00}, u(5)},
        {"idle_wakeup_net_enables_3", 262, {0xFF, 0xFF}, u(0xFFFF)},
        {"flags",
         344,
         {0x01},
         object({{"enable_latency_test", value(true)}, {"disable_usb_check_on_boot", value(false)}})},
        {"net_enables_4", 414, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000001)},
    });
}

// Bytes 264 and 265 lie between the idle-wakeup words and the text API and belong to no key.
TEST(teskulver2_settings, the_gap_after_the_idle_wakeup_words_is_never_written)
{
    harness<teskulver2_settings> h;
    const bytes sample = readable_sample<teskulver2_settings>();
    // The target is the inverse of the sample, so each byte shows whether it was written or left
    // alone.
    bytes block = complement(sample);
    EXPECT_TRUE(h.set(h.get(sample), block));
    // The words on both sides of the gap must take the sample's bytes. Without these two checks, a
    // write that did nothing at all would pass the check on the gap.
    EXPECT_EQ(slice(block, 262, 264), slice(sample, 262, 264));
    EXPECT_EQ(slice(block, 264, 266), slice(complement(sample), 264, 266));
    EXPECT_EQ(slice(block, 266, 268), slice(sample, 266, 268));
}

TEST(teskulver2_settings, values_convert_by_the_fields_width_and_kind)
{
    // 70000 is 0x11170 and is cut to 0x1170, stored as 70 11. A bad flag does not end its own flag
    // word: the latency bit keeps its 1, the USB bit is still set, and 0x01 becomes 0x03. The
    // later net_enables_4 is in the tree to show whether writing goes on after the failed key.
    expect_writes<teskulver2_settings>({
        {"70000 into a 16-bit word", object({{"misc_io_report_period", u(70000)}}), 116, {}, {0x70, 0x11}, ""},
        {"one flag alone",
         object({{"flags", object({{"disable_usb_check_on_boot", value(true)}})}}),
         344,
         {0xF0, 0xFF},
         {0xF2, 0xFF},
         ""},
        {"a flag given text, then a later word",
         object({{"flags", object({{"enable_latency_test", "on"}, {"disable_usb_check_on_boot", value(true)}})},
                 {"net_enables_4", u(1)}}),
         344,
         {0x01},
         {0x03},
         "\nWriting flags: \n  Writing enable_latency_test: \n    Expected bool"},
        {"a negative offset",
         object({{"iso15765_offset", s(-1)}}),
         134,
         {0x05, 0x00},
         {0x05, 0x00},
         "\nWriting iso15765_offset: \n  Expected unsigned integer"},
    });
}

TEST(teskulver2_settings, unnamed_options_read_na_and_are_kept)
{
    // The parity sits at 252, which is 138 + 114, in the last four bytes of the 118-byte K-line
    // section.
    expect_unnamed_kept<teskulver2_settings>({
        {"pwr_man_enable", {}, 130, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"},
        {"kline_1", {"parity"}, 252, {0x03, 0x00}, "\nReading kline_1: \n  Reading parity: \n    Invalid option: 3"},
    });
}

TEST(teskulver2_settings, a_failing_field_stops_the_write_there)
{
    // A bad parity is found only at 252, after the K-line members before it have been handled, so
    // the two offsets are far apart. A scalar in place of a section fails at the section's first
    // byte.
    expect_first_failures<teskulver2_settings>({
        {"a negative offset", [](value& tree) { tree.at("iso15765_offset") = s(-1); }, 134, 134,
         "\nWriting iso15765_offset: \n  Expected unsigned integer"},
        {"a K-line parity that is no label", [](value& tree) { tree.at("kline_1").at("parity") = "Mark"; }, 138, 252,
         "\nWriting kline_1: \n  Writing parity: \n    Invalid option: Mark"},
        {"a scalar for the Ethernet port", [](value& tree) { tree.at("eth") = u(1); }, 362, 362,
         "\nWriting eth: \n  zar::core::value error: Attempted to get non object value"},
    });
}

TEST(teskulver2_settings, golden_block_exports_and_imports_as_the_reviewed_yaml)
{
    bytes block = readable_sample<teskulver2_settings>();
    put(block, 134, {0xFF, 0xFF}); // unsigned here: 65535, not -1
    // Four bytes starting two bytes into eth, which itself starts at 362, give the stored file a
    // recognisable address.
    put(block, 362 + 2, {192, 168, 1, 10});
    expect_golden_round_trip<teskulver2_settings>(block, golden_path("teskulver2_settings.golden.yml"));
}

} // namespace
} // namespace zar::core

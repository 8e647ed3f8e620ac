/*
 * Checks how a 1722-byte settings block is decoded into a keyed value tree and encoded back. One
 * table of documented offsets feeds the compile-time comparison, the conformance run and the
 * offset lookups; the fixture then drives a single serializer through get and set on copies of a
 * sample block. Many write cases start from the complement of the sample, so written bytes can be
 * told from bytes left alone. Failures show up as a false return plus an entry in a recorder
 * attached to the serializer's event manager. The last two cases tie the block to a YAML file kept
 * beside this source.
 */
#include "core/settings/layouts/toven3_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/value_yaml.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/support/core/value/edge_numbers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zar::core {
namespace {

using test_support::all_ones;
using test_support::read_text;
using test_support::u64_max;
using namespace zar::test_support;
using fixtures::log_recorder;

// The block as its documentation lays it out, member by member; an empty name is a reserved area.
constexpr std::array<documented_member, 73> toven3_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"enable_network_on_boot", 2, 1},
    {"", 3, 1},
    {"misc_io_on_report_events", 4, 2},
    {"pwr_man_enable", 6, 2},
    {"iso15765_offset", 8, 2},
    {"slave_vnet_a", 10, 2},
    {"", 12, 4},
    {"can_terminations_1", 16, 8},
    {"net_enables_1", 24, 8},
    {"pwr_man_timeout", 32, 4},
    {"dwcan_1", 36, 22},
    {"dwcan_8", 58, 22},
    {"dwcan_2", 80, 22},
    {"dwcan_3", 102, 22},
    {"dwcan_4", 124, 22},
    {"dwcan_5", 146, 22},
    {"dwcan_6", 168, 22},
    {"dwcan_7", 190, 22},
    {"lin_1", 212, 10},
    {"lin_2", 222, 10},
    {"kline_1", 232, 118},
    {"kline_2", 350, 118},
    {"ethernet_1_1", 468, 8},
    {"time_sync", 476, 4},
    {"text_api", 480, 72},
    {"flags", 552, 4},
    {"disk", 556, 14},
    {"misc_io_report_period", 570, 2},
    {"ain_threshold", 572, 2},
    {"misc_io_analog_enable", 574, 2},
    {"digital_io_threshold_ticks", 576, 2},
    {"digital_io_threshold_enable", 578, 2},
    {"misc_io_initial_ddr", 580, 2},
    {"misc_io_initial_latch", 582, 2},
    {"ethernet_2_1", 584, 16},
    {"ethernet_1_2", 600, 8},
    {"ethernet_2_2", 608, 16},
    {"linux_settings", 624, 8},
    {"eth_gptp", 632, 36},
    {"dwcan_9", 668, 22},
    {"dwcan_10", 690, 22},
    {"dwcan_11", 712, 22},
    {"dwcan_12", 734, 22},
    {"dwcan_13", 756, 22},
    {"dwcan_14", 778, 22},
    {"dwcan_15", 800, 22},
    {"dwcan_16", 822, 22},
    {"swcan_1", 844, 14},
    {"swcan_2", 858, 14},
    {"lsftcan_1", 872, 12},
    {"lsftcan_2", 884, 12},
    {"ethernet_1_3", 896, 8},
    {"ethernet_2_3", 904, 16},
    {"lin_3", 920, 10},
    {"lin_4", 930, 10},
    {"lin_5", 940, 10},
    {"lin_6", 950, 10},
    {"lin_7", 960, 10},
    {"lin_8", 970, 10},
    {"kline_3", 980, 118},
    {"kline_4", 1098, 118},
    {"kline_5", 1216, 118},
    {"kline_6", 1334, 118},
    {"selectable_network_1", 1452, 2},
    {"selectable_network_2", 1454, 2},
    {"net_enables_2", 1456, 8},
    {"can_terminations_2", 1464, 8},
    {"iso_tester_pullup_enable", 1472, 2},
    {"cmp_global", 1474, 4},
    {"cmp_stream_data", 1478, 240},
    {"network_time_sync", 1718, 4},
}};

// A change to the struct's field list that the table does not follow stops the build here. The
// cases below use literal offsets such as 1718, so these need the same care when the layout moves.
static_assert(field_list_matches<toven3_settings>(toven3_members),
              "toven3_settings differs from its documented layout");

// The documented keys; the sections' own tables come from their field lists. Bits 6 to 31 of the
// flag area belong to no member.
layout_table toven3_layout()
{
    // Each pair is a byte offset and a mask of unowned bits. The six named flags fill bits 0 to 5
    // of byte 552, which leaves 0xC0 there, and bytes 553 to 555 are unowned as a whole.
    return documented_layout<toven3_settings>(toven3_members, {{552, 0xC0}, {553, 0xFF}, {554, 0xFF}, {555, 0xFF}});
}

// GoogleTest builds a new object for each TEST_F, so no message or block edit carries over from
// one case to the next. Within one case the log keeps growing, which is why loops that count
// messages clear it first.
class toven3 : public ::testing::Test {
protected:
    // The serializer sees a bare pointer, so size must not exceed the length of the vector. It may
    // be smaller, which is how the short-block cases work.
    value get(const bytes& block, std::uint32_t size) { return serializer.get(block.data(), size); }
    value get(const bytes& block) { return get(block, 1722); }
    // Writes in place, so a failed call can leave the block partly changed. The default size is
    // the full layout and not block.size(); a shorter vector has to come with its own size.
    bool set(const value& tree, bytes& block, std::uint32_t size = 1722)
    {
        return serializer.set(tree, block.data(), size);
    }

    // Declared before log and serializer because both are constructed from it, and members are
    // initialised in declaration order.
    event_manager events;
    log_recorder log{events};
    settings_serializer<toven3_settings> serializer{&events};
    const bytes sample = readable_sample<toven3_settings>();
};

TEST(toven3_settings, conforms_to_its_layout)
{
    expect_layout_conforms<toven3_settings>(toven3_layout(), readable_sample<toven3_settings>());
}

// Comparing decoded trees as well as the size shows that the code leads to this layout, and not to
// another one that happens to be as long.
TEST(toven3_settings, code_1_builds_the_layout)
{
    event_manager events;
    const auto serializer = create_settings_serializer(settings_codes::toven3, &events);
    // An ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->size(), 1722u);
    const bytes block = readable_sample<toven3_settings>();
    EXPECT_EQ(serializer->get(block.data(), 1722),
              settings_serializer<toven3_settings>(&events).get(block.data(), 1722));
}

struct toven3_length_case {
    std::uint32_t size;
    std::size_t keys;
};

// A key appears as soon as its first byte lies inside the block, even if the rest of the field
// does not. The expected names come from the table, and the fixed counts guard against a mistake
// shared by table and helper.
TEST_F(toven3, a_short_block_reads_the_keys_that_start_inside_it)
{
    // Of the 73 table rows 3 are reserved, so a full read gives 70 keys. At 1478 the last two
    // fields are still outside, giving 68; one byte more admits cmp_stream_data for 69, and 1720
    // already reaches into network_time_sync at 1718.
    const std::vector<toven3_length_case> cases{{0, 0},     {1, 1},     {240, 20}, {1478, 68},
                                                {1479, 69}, {1720, 70}, {1722, 70}};
    for (const auto& [size, count] : cases) {
        SCOPED_TRACE(size);
        const value tree = get(sample, size);
        EXPECT_EQ(keys_of(tree), keys_starting_below(toven3_members, size));
        EXPECT_EQ(tree.get_object().size(), count);
    }
    // Cutting a block short is a normal read and reports nothing.
    EXPECT_TRUE(log.entries.empty());

    // A section cut by the end of the block reads zeros for its missing bytes.
    bytes kline_head(118, 0);
    // kline_1 starts at 232, so a block of 240 bytes holds 8 of its 118. Those 8 followed by 110
    // zeros, decoded by the section's own serializer, must give the same subtree.
    std::copy_n(sample.begin() + 232, 8, kline_head.begin());
    EXPECT_EQ(get(sample, 240).at("kline_1"),
              settings_serializer<iso9141_kwp_settings>(&events).get(kline_head.data(), 118));
}

TEST_F(toven3, time_source_cut_after_two_bytes_reads_them_alone)
{
    bytes block = sample;
    // As a full little-endian word this is 0x00010002, or 65538, which has no label. Cut at 1720
    // only 02 00 remains, which is 2 and reads as a known choice.
    put(block, 1718, {0x02, 0x00, 0x01, 0x00});
    EXPECT_EQ(get(block, 1720).at("network_time_sync"), value("NTP Only"));
    EXPECT_EQ(get(block).at("network_time_sync"), value("N/A"));
}

// Covers blocks longer than the layout: the surplus must not alter the tree, and a write must
// leave it as it was.
TEST_F(toven3, bytes_past_the_layout_are_neither_read_nor_written)
{
    bytes longer = complement(patterned_block(1800));
    put(longer, 0, sample);
    EXPECT_EQ(get(longer, 1800), get(sample));

    // Taken before the write, since set changes longer in place.
    const bytes tail = slice(longer, 1722, 1800);
    value tree = get(sample);
    // Changes the last field of the layout, so the check of bytes 1718 to 1721 proves that the
    // write ran right up to the boundary at 1722.
    tree.at("network_time_sync") = "GPS Only";
    EXPECT_TRUE(set(tree, longer, 1800));
    EXPECT_EQ(slice(longer, 1718, 1722), (bytes{0x03, 0x00, 0x00, 0x00}));
    EXPECT_EQ(slice(longer, 1722, 1800), tail);
}

// One field seen from both sides: stored holds its raw little-endian bytes, shown the value they
// decode to. The same pair serves for reading and for writing.
struct toven3_probe {
    const char* key;
    std::size_t offset;
    bytes stored;
    value shown;
};

// Reading a flag area yields all six keys, so the expected object must list the false ones too.
// The true one is bit 5, stored as 0x20.
value flags_with_upload_only()
{
    return object({{"disable_usb_check_on_boot", value(false)},
                   {"enable_latency_test", value(false)},
                   {"bus_message_to_android", value(false)},
                   {"enable_pc_ethernet_comm", value(false)},
                   {"enable_default_logger", value(false)},
                   {"enable_default_upload", value(true)}});
}

// Fields whose width, sign or kind is particular to this layout, read from a zero block and written
// into one.
const std::vector<toven3_probe> toven3_probes{
    {"enable_network_on_boot", 2, {0x01}, value(true)},
    {"pwr_man_enable", 6, {0x01, 0x00}, "Power Management"},
    {"iso15765_offset", 8, {0xFF, 0xFF}, s(-1)},
    {"iso15765_offset", 8, {0xFE, 0xFF}, s(-2)},
    {"slave_vnet_a", 10, {0x34, 0x12}, u(0x1234)},
    {"can_terminations_1", 16, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000001)},
    {"net_enables_1", 24, all_ones, u(u64_max)},
    {"pwr_man_timeout", 32, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
    {"flags", 552, {0x20, 0x00, 0x00, 0x00}, flags_with_upload_only()},
    {"misc_io_analog_enable", 574, {0x03, 0x00}, u(3)},
    {"selectable_network_1", 1452, {0x03, 0x00}, "LIN"},
    {"selectable_network_2", 1454, {0x01, 0x00}, "LSFT CAN"},
    {"net_enables_2", 1456, {0, 0, 0, 0, 0, 0, 0, 0x01}, u(0x0100000000000000)},
    {"can_terminations_2", 1464, all_ones, u(u64_max)},
    {"iso_tester_pullup_enable", 1472, {0x02, 0x00}, u(2)},
    {"network_time_sync", 1718, {0x02, 0x00, 0x00, 0x00}, "NTP Only"},
    {"network_time_sync", 1718, {0x03, 0x00, 0x00, 0x00}, "GPS Only"},
};

// Example: FE FF at offset 8 must read as the signed number -2, and writing -2 must give FE FF
// again.
TEST_F(toven3, fields_read_and_write_at_their_offsets)
{
    for (const auto& [key, offset, stored, shown] : toven3_probes) {
        SCOPED_TRACE(key);
        bytes expected(1722, 0);
        put(expected, offset, stored);
        const value tree = get(expected);
        EXPECT_EQ(tree.at(key), shown);
        // Checked apart from equality, so that a field changing between signed and unsigned is
        // noticed even if the two compare equal.
        EXPECT_EQ(tree.at(key).is_unsigned(), shown.is_unsigned());

        // Only one key is given and the whole block is compared, so a field that is too wide or
        // misplaced shows up as a stray byte elsewhere.
        bytes block(1722, 0);
        EXPECT_TRUE(set(object({{key, shown}}), block));
        EXPECT_EQ(block, expected);
    }
}

// The bytes in after may be shorter than the field, as with the single 0x02 for the four-byte
// flags; the remainder is then expected to stay zero.
struct toven3_write_case {
    const char* key;
    value given;
    bytes after;         // the field's bytes, which start as zeros; empty: as before
    const char* message; // empty: written
};

// Writes into a zero block of one key alone.
TEST_F(toven3, values_convert_by_the_fields_kind)
{
    // A fraction is truncated, 1.9 to 1, but text is not parsed as a number and -1 is refused
    // instead of wrapping to all ones. Choices accept only their exact label: the number 1 is
    // refused although it is what LSFT CAN is stored as, and case matters. A list is reported
    // differently, as not being a string.
    const std::vector<toven3_write_case> cases{
        {"iso15765_offset", value(1.9), {0x01, 0x00}, ""},
        {"flags", object({{"enable_latency_test", value(true)}}), {0x02}, ""},
        {"iso15765_offset", "5", {}, "\nWriting iso15765_offset: \n  Expected signed integer"},
        {"net_enables_1", s(-1), {}, "\nWriting net_enables_1: \n  Expected unsigned integer"},
        {"can_terminations_2", s(-1), {}, "\nWriting can_terminations_2: \n  Expected unsigned integer"},
        {"selectable_network_1", u(1), {}, "\nWriting selectable_network_1: \n  Invalid option: 1"},
        {"selectable_network_1", value(true), {}, "\nWriting selectable_network_1: \n  Invalid option: true"},
        {"selectable_network_1", list({"LIN"}), {}, "\nWriting selectable_network_1: \n  Expected string"},
        {"network_time_sync", "ntp only", {}, "\nWriting network_time_sync: \n  Invalid option: ntp only"},
    };
    for (const auto& [key, given, after, message] : cases) {
        // Keys repeat among the cases, so the message is added to tell them apart.
        SCOPED_TRACE(std::string(key) + " " + message);
        log.entries.clear();
        bytes block(1722, 0);
        const bool ok = set(object({{key, given}}), block);
        bytes expected(1722, 0);
        // With an empty after nothing is put, so a refused value is expected to leave the block
        // entirely zero.
        put(expected, offset_of(toven3_members, key), after);
        EXPECT_EQ(block, expected);
        if (std::string(message).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(log.entries.empty());
        } else {
            EXPECT_FALSE(ok);
            // Asserts the count before indexing; exactly one entry also means that a failure is
            // not reported again by an outer level.
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

struct toven3_unnamed_case {
    const char* key;
    std::size_t offset;
    bytes stored;
    const char* message;
};

// A number without a label reads "N/A" after a message naming it, unsigned, and is written back
// unchanged.
TEST_F(toven3, unnamed_numbers_read_na_and_write_back_unchanged)
{
    // The last case fills the word with ones and must be named 4294967295, not -1.
    const std::vector<toven3_unnamed_case> cases{
        {"selectable_network_1", 1452, {0x07, 0x00}, "\nReading selectable_network_1: \n  Invalid option: 7"},
        {"pwr_man_enable", 6, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"},
        {"network_time_sync", 1718, {0x04, 0x00, 0x00, 0x00}, "\nReading network_time_sync: \n  Invalid option: 4"},
        {"network_time_sync",
         1718,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "\nReading network_time_sync: \n  Invalid option: 4294967295"},
    };
    for (const auto& [key, offset, stored, message] : cases) {
        SCOPED_TRACE(message);
        log.entries.clear();
        bytes block = sample;
        put(block, offset, stored);
        const value tree = get(block);
        EXPECT_EQ(tree.at(key), value("N/A"));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
        EXPECT_EQ(log.entries[0].second, event_level::error);

        const bytes before = block;
        // The tree now holds the text N/A for this key. On writing, that text means keep the
        // stored number, so a 7 stays 7 when a user saves settings that could not be fully named.
        EXPECT_TRUE(set(tree, block));
        EXPECT_EQ(block, before);
    }
}

// Fields are written in layout order, and the first failure ends the write without undoing earlier
// ones. Here the fields at 0, 2 and 4 are changed, while the valid new iso15765_offset at 8 is not
// reached.
TEST_F(toven3, unknown_power_label_stops_the_write_at_that_field)
{
    value tree = get(sample);
    tree.at("enable_performance_blast_test") = value(false);
    tree.at("enable_network_on_boot") = value(false);
    tree.at("misc_io_on_report_events") = u(0x4242);
    tree.at("pwr_man_enable") = "Sleep";
    tree.at("iso15765_offset") = s(7);

    const bytes flipped = complement(sample);
    bytes block = flipped;
    EXPECT_FALSE(set(tree, block));
    EXPECT_EQ(block[0], 0x00);
    // Reserved byte: the write passes over it and does not clear it.
    EXPECT_EQ(block[1], flipped[1]);
    EXPECT_EQ(block[2], 0x00);
    EXPECT_EQ(slice(block, 4, 6), (bytes{0x42, 0x42}));
    // Starts at 6, so the failing field itself is also shown to be untouched.
    EXPECT_EQ(slice(block, 6, 1722), slice(flipped, 6, 1722));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting pwr_man_enable: \n  Invalid option: Sleep");
    EXPECT_EQ(log.entries[0].second, event_level::error);
}

// Each nesting level adds a line and two spaces of indent to the message, with the reason on the
// innermost line.
TEST_F(toven3, a_failure_deep_in_a_section_names_its_whole_path)
{
    value tree = get(sample);
    tree.at("kline_3").at("init_table").get_array()[4].at("time_ms") = "ten";
    // A valid change in a later section. kline_4 starts at 1098, inside the range that must stay
    // flipped, so it shows that the failure ends the whole write and not just kline_3.
    tree.at("kline_4").at("spbrg") = u(1);

    bytes block = complement(sample);
    EXPECT_FALSE(set(tree, block));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting kline_3: \n  Writing init_table: \n    Writing array index 4: \n"
                                    "      Writing time_ms: \n        Expected unsigned integer");
    // Steps 0 to 3 are written; step 4 and what follows keep their bytes.
    EXPECT_EQ(slice(block, 988, 1012), slice(sample, 988, 1012));
    EXPECT_EQ(slice(block, 1012, 1722), slice(complement(sample), 1012, 1722));
}

// A field that starts inside a short block is written as far as the block goes.
TEST_F(toven3, a_write_into_a_short_block_stops_at_its_end)
{
    const bytes flipped = complement(sample);
    bytes block = flipped;
    // The vector keeps its full length and only the stated size is 1000, which makes any write
    // beyond the limit visible. kline_3 starts at 980, so 20 of its 118 bytes are written, and the
    // call still succeeds.
    EXPECT_TRUE(set(get(sample), block, 1000));
    EXPECT_EQ(slice(block, 980, 1000), slice(sample, 980, 1000));
    EXPECT_EQ(slice(block, 1000, 1722), slice(flipped, 1000, 1722));
}

// Repeats one valid stream, so that a list built here can be wrong in its length only.
value toven3_streams(std::size_t count, const value& stream)
{
    return list(value::array_type(count, stream));
}

// Unlike a bad value, a wrong element count is no failure: the list is skipped whole, set returns
// true and later fields are still written. The time source after it, stored as 1, proves that the
// write went on.
TEST_F(toven3, a_stream_list_of_another_length_is_left_with_a_warning)
{
    const value tree = object({{"cmp_stream_data", toven3_streams(9, get(sample).at("cmp_stream_data").get_array()[0])},
                               {"network_time_sync", "Auto"}});
    bytes block = complement(sample);
    EXPECT_TRUE(set(tree, block));
    // The 240 bytes are 10 streams of 24; not even the 9 supplied ones are stored.
    EXPECT_EQ(slice(block, 1478, 1718), slice(complement(sample), 1478, 1718));
    EXPECT_EQ(slice(block, 1718, 1722), (bytes{0x01, 0x00, 0x00, 0x00}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first,
              "\nWriting cmp_stream_data: \n  Expected array of 10 elements, got 9: left unchanged");
    EXPECT_EQ(log.entries[0].second, event_level::warning);
}

// Elements before the failing one stay written, and inside the failing one so do the fields ahead
// of the bad value.
TEST_F(toven3, streams_are_written_in_order_until_one_fails)
{
    value tree = get(sample);
    tree.at("cmp_stream_data").get_array()[4].at("stream_id") = s(-3);
    const bytes flipped = complement(sample);
    bytes block = flipped;
    EXPECT_FALSE(set(tree, block));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting cmp_stream_data: \n  Writing array index 4: \n"
                                    "    Writing stream_id: \n      Expected unsigned integer");
    // Both subtrees are held in named values, because get returns a temporary and the array
    // references below would otherwise dangle.
    const value read_back = get(block).at("cmp_stream_data");
    const value original = get(sample).at("cmp_stream_data");
    const auto& written = read_back.get_array();
    const auto& wanted = original.get_array();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(written[i], wanted[i]) << "stream " << i;
    // The flags come before stream_id in a stream, so they were stored before the failure.
    EXPECT_EQ(written[4].at("flags"), wanted[4].at("flags"));
    // Four streams of 24 bytes and one flag byte precede it: 1478 + 96 + 1 = 1575.
    const std::size_t stream_id_4 = 1478 + 4 * 24 + 1;
    EXPECT_EQ(slice(block, stream_id_4, 1722), slice(flipped, stream_id_4, 1722));
}

// replace is a plain function pointer, so the lambdas in the table cannot capture; each edits the
// tree it is given.
struct toven3_scalar_case {
    const char* what;
    void (*replace)(value& tree);
    const char* message;
};

// A YAML import can put a scalar where a section belongs: the write fails under that path, nothing
// is thrown, and the fields after it keep their bytes.
TEST_F(toven3, a_scalar_in_place_of_a_section_fails_the_write)
{
    // The first three cases turn the value class's own access error into a logged message. A
    // scalar for the stream list fails with the expected length, whereas a real list of the wrong
    // length only brings a warning.
    const std::vector<toven3_scalar_case> cases{
        {"section", [](value& tree) { tree.at("dwcan_5") = u(3); },
         "\nWriting dwcan_5: \n  zar::core::value error: Attempted to get non object value"},
        {"flag pack", [](value& tree) { tree.at("flags") = value(true); },
         "\nWriting flags: \n  zar::core::value error: Attempted to get non object value"},
        {"stream", [](value& tree) { tree.at("cmp_stream_data").get_array()[2] = "off"; },
         "\nWriting cmp_stream_data: \n  Writing array index 2: \n"
         "    zar::core::value error: Attempted to get non object value"},
        {"stream list", [](value& tree) { tree.at("cmp_stream_data") = u(10); },
         "\nWriting cmp_stream_data: \n  Expected array of 10 elements"},
    };
    for (const auto& [what, replace, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        value tree = get(sample);
        // Gives the last field a new valid value, so that a write carrying on past the failure
        // would reach 1718.
        tree.at("network_time_sync") = "Disabled";
        replace(tree);
        bytes block = complement(sample);
        // Starts as true, so a call that threw and never assigned it would also fail the next
        // check.
        bool ok = true;
        EXPECT_NO_THROW(ok = set(tree, block));
        EXPECT_FALSE(ok);
        EXPECT_EQ(slice(block, 1718, 1722), slice(complement(sample), 1718, 1722));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
    }
}

// Lets a partial tree act as a patch: what it does not name is left alone.
TEST_F(toven3, an_absent_key_keeps_its_bytes_and_an_unknown_one_is_ignored)
{
    value tree = get(sample);
    tree.get_object().erase("dwcan_5");
    tree.get_object()["dwcan_17"] = u(1);
    const bytes flipped = complement(sample);
    bytes block = flipped;
    EXPECT_TRUE(set(tree, block));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(slice(block, 146, 168), slice(flipped, 146, 168));
    // dwcan_6 starts at 168, directly after the gap, so the missing section did not end the write.
    EXPECT_EQ(get(block).at("dwcan_6"), get(sample).at("dwcan_6"));
}

// The sample with what a file must show plainly: the largest 64-bit word, a negative offset, an
// unnamed choice, a fixed MAC address and a stream's output interface among unnamed bits.
bytes toven3_golden_block()
{
    bytes block = readable_sample<toven3_settings>();
    put(block, 24, all_ones);
    put(block, 8, {0xFE, 0xFF});
    put(block, 1454, {0x07, 0x00});
    // Overwrites the first eight bytes of stream 0: the flag byte, then the id 0x2A, then the six
    // address bytes.
    put(block, 1478, {0xF5, 0x2A, 0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01});
    return block;
}

std::filesystem::path toven3_golden_path()
{
    // Derived from the path the compiler was given for this source, so the tree must still be
    // found there when the test runs.
    return std::filesystem::path(__FILE__).parent_path() / "toven3_settings.golden.yml";
}

// Key names and value kinds are the settings files' format, and the model pages bind by these keys:
// a change here breaks users' files. ZAR_UPDATE_GOLDEN=1 rewrites the file, to be reviewed before it
// is committed.
TEST_F(toven3, golden_block_exports_as_the_reviewed_yaml)
{
    const bytes golden = toven3_golden_block();
    std::ostringstream out;
    // The added newline is part of the comparison, so the stored file must end with one.
    out << get(golden).to_yaml() << '\n';
    // getenv gives null for an unset variable, hence the pointer test before a string is built
    // from it. Values other than 1 leave the file alone.
    if (const char* update = std::getenv("ZAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream(toven3_golden_path()) << out.str();
        // Skipping leaves the test here, so a rewrite is not reported as a pass against the file
        // just made.
        GTEST_SKIP() << "rewrote " << toven3_golden_path();
    }
    EXPECT_EQ(out.str(), read_text(toven3_golden_path()));
}

TEST_F(toven3, reviewed_yaml_imports_as_the_golden_block)
{
    value imported;
    imported.from_yaml(YAML::LoadFile(toven3_golden_path().string()));
    const bytes golden = toven3_golden_block();
    // Starting from flipped bytes, a field the import failed to write would differ from the golden
    // one.
    bytes block = complement(golden);
    put(block, 1454, {0x07, 0x00}); // "N/A" keeps what the block holds
    EXPECT_TRUE(set(imported, block));
    // Trees are compared and not bytes, since reserved areas and unowned bits keep their flipped
    // contents.
    EXPECT_EQ(get(block), get(golden));
    // Different unnamed numbers read alike as N/A, so only the raw bytes show that 7 was kept.
    EXPECT_EQ(slice(block, 1454, 1456), (bytes{0x07, 0x00}));
}

} // namespace
} // namespace zar::core

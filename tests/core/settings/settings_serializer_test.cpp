/*
 * Checks the general serializer against small fixture structs: one mixing scalars, a struct and an
 * array, one with an array of structs, one with addresses and one for cut blocks. Reading builds a
 * value tree from as many bytes as the size allows; writing walks the fields in block order, skips
 * missing keys and stops at the first error without undoing earlier fields. Messages carry the
 * path of nested fields through context lines in the event manager, so several tests end with a
 * probe message that shows path and formatting were reset.
 */
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using fixtures::block;
using fixtures::log_recorder;
using fixtures::network;
using fixtures::table;
using fixtures::tail;
using test_support::list;
using test_support::object;
using test_support::s;
using test_support::u;

using bytes = std::vector<std::uint8_t>;

// id 0x11, enabled, rate 0x1234, reserved AA BB, dwcan_1 {8, 3, 800}, offset_mv -2, ids 1 2 3,
// trim -1, last_word 0xBEEF.
const bytes sample_block{0x11, 0x01, 0x34, 0x12, 0xAA, 0xBB, 0x08, 0x03, 0x20,
                         0x03, 0xFE, 0xFF, 0x01, 0x02, 0x03, 0xFF, 0xEF, 0xBE};

// Matches sample_block field by field, with multi-byte values little-endian: 0x34 0x12 is 0x1234,
// 0x20 0x03 is 800 and 0xFE 0xFF as a signed number is -2. The reserved AA BB has no key.
value serializer_sample_tree()
{
    return object({{"id", u(0x11)},
                   {"enabled", value(true)},
                   {"rate", u(0x1234)},
                   {"dwcan_1", object({{"baud_rate", u(8)}, {"mode", u(3)}, {"sample_point", u(800)}})},
                   {"offset_mv", s(-2)},
                   {"ids", list({u(1), u(2), u(3)})},
                   {"trim", s(-1)},
                   {"last_word", u(0xBEEF)}});
}

// Logs a probe under two context lines: the text shows whether the path was empty before and
// whether either formatting flag is still on.
std::string probe_format(event_manager& events)
{
    std::string text;
    // The listener refers to the local text, so it must be removed before the function returns;
    // each call overwrites text, which leaves the last message.
    const int id = events.add_listener([&text](std::string t, event_level) { text = std::move(t); });
    events.push_context("A");
    events.push_context("B");
    events.log("M", event_level::info);
    events.pop_context();
    events.pop_context();
    events.remove_listener(id);
    return text;
}

// A write error puts its message on a new line, indented by depth. Here M stays on the line of B,
// so a formatting flag left on, or an old path in front, would change the text.
constexpr const char* plain_format = "\nA: \nB: M";

TEST(settings_serializer, reads_every_member_kind_and_skips_reserved_bytes)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<block> serializer(&events);
    EXPECT_EQ(serializer.get(sample_block.data(), 18), serializer_sample_tree());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(probe_format(events), plain_format);
}

TEST(settings_serializer, writes_a_tree_back_to_the_same_bytes_but_never_reserved_ones)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<block> serializer(&events);
    bytes buf(18, 0x00);
    EXPECT_TRUE(serializer.set(serializer_sample_tree(), buf.data(), 18));
    bytes expected = sample_block;
    // The sample holds AA BB here, but the buffer started at zero and a write does not touch
    // reserved bytes.
    expected[4] = expected[5] = 0x00;
    EXPECT_EQ(buf, expected);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(probe_format(events), plain_format);
}

TEST(settings_serializer, factory_serves_through_the_interface)
{
    event_manager events;
    const auto serializer = make_settings_serializer<block>(&events);
    EXPECT_EQ(serializer->size(), 18u);
    bytes buf(18, 0);
    EXPECT_TRUE(serializer->set(serializer->get(sample_block.data(), 18), buf.data(), 18));
    // Stops at byte 4, because the reserved bytes of buf stay zero while the sample has AA BB.
    EXPECT_EQ(bytes(buf.begin(), buf.begin() + 4), bytes(sample_block.begin(), sample_block.begin() + 4));
}

// keys is compared in the order the tree yields them, so the cases list names alphabetically and
// not by offset.
struct bounds_case {
    std::uint32_t size;
    std::vector<std::string> keys;
};

TEST(settings_serializer, names_the_range_of_every_whole_number_field_by_its_path)
{
    event_manager events;
    // Nested fields join names with a dot and array elements add an index. enabled is a bool and
    // has no entry.
    const field_ranges expected = {
        {"id", {0, 255}},
        {"rate", {0, 65535}},
        {"dwcan_1.baud_rate", {0, 255}},
        {"dwcan_1.mode", {0, 255}},
        {"dwcan_1.sample_point", {0, 65535}},
        {"offset_mv", {-32768, 32767}},
        {"ids[0]", {0, 255}},
        {"ids[1]", {0, 255}},
        {"ids[2]", {0, 255}},
        {"trim", {-128, 127}},
        {"last_word", {0, 65535}},
    };
    EXPECT_EQ(make_settings_serializer<block>(&events)->number_ranges(), expected);
    const field_ranges rows = settings_serializer<table>(&events).number_ranges();
    // Four channels with three numbers each make 12, and before and after bring the total to 14.
    EXPECT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.at("channels[3].sample_point"), (number_range{0, 65535}));
    EXPECT_TRUE(settings_serializer<network>(&events).number_ranges().contains("port"));
    // ip and mac read as text, which leaves port as the one number.
    EXPECT_EQ(settings_serializer<network>(&events).number_ranges().size(), 1u);
}

TEST(settings_serializer, short_blocks_keep_only_fields_that_start_inside_them)
{
    // dwcan_1 starts at 6, so 7 is the smallest size that includes it; last_word starts at 16, so
    // 16 leaves it out and 17 lets it in.
    const std::vector<bounds_case> cases = {
        {0, {}},
        {1, {"id"}},
        {7, {"dwcan_1", "enabled", "id", "rate"}},
        {16, {"dwcan_1", "enabled", "id", "ids", "offset_mv", "rate", "trim"}},
        {17, {"dwcan_1", "enabled", "id", "ids", "last_word", "offset_mv", "rate", "trim"}},
    };
    event_manager events;
    settings_serializer<block> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const value tree = serializer.get(sample_block.data(), c.size);
        ASSERT_TRUE(tree.is_object());
        std::vector<std::string> keys;
        for (const auto& [key, member] : tree.get_object())
            keys.push_back(key);
        EXPECT_EQ(keys, c.keys);
    }
    // A field cut by the end reads zeros for its missing bytes; a struct cut by it keeps all keys.
    EXPECT_EQ(serializer.get(sample_block.data(), 17).at("last_word"), u(0x00EF));
    // Just byte 6 of the struct is inside, so baud_rate is read and the two fields behind it are
    // zero.
    EXPECT_EQ(serializer.get(sample_block.data(), 7).at("dwcan_1"),
              object({{"baud_rate", u(8)}, {"mode", u(0)}, {"sample_point", u(0)}}));

    settings_serializer<tail> tail_serializer(&events);
    // A fourth byte lies in memory beyond size 3; word takes 01 02 as 0x0201 and first takes 3,
    // with no trace of the 0x04.
    const bytes tail_block{0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(tail_serializer.get(tail_block.data(), 3), object({{"word", u(0x0201)}, {"first", u(3)}}));
}

TEST(settings_serializer, writes_nothing_at_or_past_the_block_size)
{
    event_manager events;
    settings_serializer<block> serializer(&events);
    // Size 7 writes baud_rate and drops the rest of dwcan_1; 17 writes 0xEF, the low byte of
    // last_word, and leaves byte 17 alone. A cut is no error, so set returns true even for size 0.
    for (const std::uint32_t size : {0u, 1u, 7u, 17u, 18u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        bytes buf(22, 0x5A); // 4 guard bytes past the struct
        EXPECT_TRUE(serializer.set(serializer_sample_tree(), buf.data(), size));
        bytes expected(22, 0x5A);
        for (std::uint32_t i = 0; i < size; ++i)
            expected[i] = (i == 4 || i == 5) ? 0x5A : sample_block[i];
        EXPECT_EQ(buf, expected);
    }
}

TEST(settings_serializer, a_longer_block_keeps_its_tail)
{
    event_manager events;
    settings_serializer<block> serializer(&events);
    bytes buf = sample_block;
    buf.insert(buf.end(), {0xC1, 0xC2});
    EXPECT_EQ(serializer.get(buf.data(), 20), serializer_sample_tree());
    EXPECT_TRUE(serializer.set(object({{"last_word", u(0x0102)}}), buf.data(), 20));
    // last_word sits at 16 and 17, so the two bytes behind it must come through as they were.
    EXPECT_EQ(bytes(buf.end() - 4, buf.end()), (bytes{0x02, 0x01, 0xC1, 0xC2}));
}

TEST(settings_serializer, missing_keys_keep_their_bytes)
{
    event_manager events;
    settings_serializer<block> serializer(&events);
    bytes buf = sample_block;
    EXPECT_TRUE(serializer.set(object({}), buf.data(), 18));
    EXPECT_EQ(buf, sample_block);

    // A missing key counts the same inside a struct: byte 6 changes, while mode and sample_point
    // keep theirs.
    EXPECT_TRUE(serializer.set(object({{"dwcan_1", object({{"baud_rate", u(10)}})}}), buf.data(), 18));
    bytes expected = sample_block;
    expected[6] = 10;
    EXPECT_EQ(buf, expected);
}

TEST(settings_serializer, first_failing_field_stops_the_write_with_its_path_in_the_message)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<block> serializer(&events);
    bytes buf(18, 0x00);
    value tree = serializer_sample_tree();
    tree.at("rate") = "fast";
    EXPECT_FALSE(serializer.set(tree, buf.data(), 18));
    // id and enabled come before rate and stay written; a caller that needs all or nothing has to
    // write to a copy.
    EXPECT_EQ(buf, (bytes{0x11, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting rate: \n  Expected unsigned integer");
    EXPECT_EQ(log.entries[0].second, event_level::error);
    EXPECT_EQ(probe_format(events), plain_format);
}

TEST(settings_serializer, failure_inside_a_struct_fails_the_parent_with_both_lines_in_the_path)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<block> serializer(&events);
    bytes buf = sample_block;
    // mode 0 and trim 5 both differ from the stored bytes, so an unchanged block shows that the
    // struct stopped at baud_rate and the parent stopped with it.
    const value tree = object({{"dwcan_1", object({{"baud_rate", value("fast")}, {"mode", u(0)}})}, {"trim", s(5)}});
    EXPECT_FALSE(serializer.set(tree, buf.data(), 18));
    EXPECT_EQ(buf, sample_block);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting dwcan_1: \n  Writing baud_rate: \n    Expected unsigned integer");
    EXPECT_EQ(probe_format(events), plain_format);
}

TEST(settings_serializer, packed_array_of_the_wrong_length_is_left_with_a_warning)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<block> serializer(&events);
    bytes buf = sample_block;
    // ids gets two items instead of three. The length mismatch is a warning and set still returns
    // true, unlike a value of the wrong type.
    EXPECT_TRUE(serializer.set(object({{"ids", list({u(7), u(8)})}, {"trim", s(5)}}), buf.data(), 18));
    bytes expected = sample_block;
    expected[15] = 5; // later fields are still written
    EXPECT_EQ(buf, expected);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting ids: \n  Expected array of 3 elements, got 2: left unchanged");
    EXPECT_EQ(log.entries[0].second, event_level::warning);
}

TEST(settings_serializer, packed_array_given_no_list_fails_with_a_message)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<block> serializer(&events);
    bytes buf = sample_block;
    // Text is no list at all, so this is an error that ends the write, and trim keeps its byte.
    EXPECT_FALSE(serializer.set(object({{"ids", value("1,2,3")}, {"trim", s(5)}}), buf.data(), 18));
    EXPECT_EQ(buf, sample_block);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting ids: \n  Expected array of 3 elements");
    EXPECT_EQ(log.entries[0].second, event_level::error);
}

TEST(settings_serializer, packed_array_stops_at_its_first_failing_element)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<table> serializer(&events);
    bytes buf(20, 0x00);
    value::array_type channels;
    for (std::uint64_t i = 0; i < 4; ++i)
        channels.push_back(object({{"baud_rate", u(i + 1)}, {"mode", u(0xFF)}, {"sample_point", u(0x0102)}}));
    channels[3].at("mode") = "x";
    const value tree = object({{"before", u(9)}, {"channels", list(std::move(channels))}, {"after", u(0xFFFF)}});
    EXPECT_FALSE(serializer.set(tree, buf.data(), 20));
    // Channels 0 to 2 stay written. Channel 3 starts at byte 14 with its baud_rate 4 in place,
    // then mode fails at 15, and neither the rest of that channel nor after is reached.
    EXPECT_EQ(buf, (bytes{0x09, 0x00, 0x01, 0xFF, 0x02, 0x01, 0x02, 0xFF, 0x02, 0x01,
                          0x03, 0xFF, 0x02, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first,
              "\nWriting channels: \n  Writing array index 3: \n    Writing mode: \n      Expected unsigned integer");
}

TEST(settings_serializer, array_of_structs_reads_as_a_list_of_objects)
{
    event_manager events;
    settings_serializer<table> serializer(&events);
    bytes buf(20, 0x00);
    // Channels begin at 2 and take 4 bytes each, so index 3 starts at byte 14 with its baud_rate.
    buf[2 + 3 * 4] = 0x42;
    const value tree = serializer.get(buf.data(), 20);
    const auto& channels = tree.at("channels").get_array();
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_EQ(channels[3], object({{"baud_rate", u(0x42)}, {"mode", u(0)}, {"sample_point", u(0)}}));
}

struct non_object_case {
    std::string name;
    value tree;
    std::string message;
};

TEST(settings_serializer, a_non_object_where_a_struct_belongs_fails_without_an_exception)
{
    const std::string non_object = "zar::core::value error: Attempted to get non object value";
    value channels_list;
    // Four elements match the array's length, so the failure comes from element 1 being a number
    // and not from the length check.
    channels_list = value::array_type(4, object({}));
    channels_list.get_array()[1] = value(std::uint64_t{3});
    // With no field entered yet the path is empty, so the first two messages have neither a line
    // break in front nor an indent.
    const std::vector<non_object_case> cases = {
        {"string for the whole block", value("settings"), non_object},
        {"empty value for the whole block", value(), non_object},
        {"number for a struct field", object({{"id", u(7)}, {"dwcan_1", u(5)}, {"trim", s(3)}}),
         "\nWriting dwcan_1: \n  " + non_object},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        event_manager events;
        log_recorder log(events);
        settings_serializer<block> serializer(&events);
        bytes buf = sample_block;
        bool written = true;
        EXPECT_NO_THROW(written = serializer.set(c.tree, buf.data(), 18));
        EXPECT_FALSE(written);
        bytes expected = sample_block;
        // The two trees that are no object fail before id is reached and change nothing.
        if (c.tree.is_object())
            expected[0] = 7; // written before the failing field; trim after it is not
        EXPECT_EQ(buf, expected);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, c.message);
        EXPECT_EQ(log.entries[0].second, event_level::error);
        EXPECT_EQ(probe_format(events), plain_format);
    }

    event_manager events;
    log_recorder log(events);
    settings_serializer<table> serializer(&events);
    bytes buf(20, 0x00);
    EXPECT_FALSE(serializer.set(object({{"channels", channels_list}}), buf.data(), 20));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting channels: \n  Writing array index 1: \n    " + non_object);
}

TEST(settings_serializer, context_path_and_flags_are_cleared_when_an_exception_leaves)
{
    event_manager events;
    // An int is no std::exception, so a handler for that type does not stop it on its way to the
    // caller. The listener must go before the probe, which logs and would throw again.
    const int id = events.add_listener([](std::string, event_level) { throw 42; });
    settings_serializer<block> serializer(&events);
    bytes buf = sample_block;
    const value tree = object({{"dwcan_1", object({{"mode", value("x")}})}});
    EXPECT_THROW(serializer.set(tree, buf.data(), 18), int);
    events.remove_listener(id);
    EXPECT_EQ(probe_format(events), plain_format);
}

TEST(settings_serializer, malformed_address_fails_the_field_and_keeps_its_bytes)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<network> serializer(&events);
    // Four bytes of ip, six of mac, then port as 0x50 0x00, little-endian for 80.
    const bytes stored{10, 0, 0, 1, 0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x50, 0x00};
    const value tree = serializer.get(stored.data(), 12);
    EXPECT_EQ(tree, object({{"ip", value("10.0.0.1")}, {"mac", value("00:1b:2c:3d:4e:5f")}, {"port", u(80)}}));

    bytes buf = stored;
    // Port 81 would change byte 10, so the unchanged buffer shows that the write ended at ip.
    EXPECT_FALSE(serializer.set(object({{"ip", value("10.0.0.x")}, {"port", u(81)}}), buf.data(), 12));
    EXPECT_EQ(buf, stored);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting ip: \n  Invalid IPv4 address: 10.0.0.x");
}

} // namespace
} // namespace zar::core

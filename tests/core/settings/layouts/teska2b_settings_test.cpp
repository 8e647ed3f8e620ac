/*
 * Checks one 416-byte settings layout against its table of documented members, in reading, writing
 * and logging. The fixture holds a serializer, a recorder of its messages and a readable sample
 * block; its get and set pass a block to the serializer, by default at full length. Write tests
 * start from zeros to catch stray bytes, or from the complement of the sample to tell written
 * bytes from untouched ones. The log grows through a test, so those that check several writes
 * clear it in between.
 */
#include "core/settings/layouts/teska2b_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Entries are name, offset and size, and follow each other without a gap up to 344 + 72 = 416. Two
// of the 25 have no name, which leaves 23 keys.
constexpr std::array<documented_member, 25> a2b_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"flags", 2, 2},
    {"enable_network_on_boot", 4, 1},
    {"", 5, 1},
    {"dwcan_1", 6, 22},
    {"dwcan_2", 28, 22},
    {"lin_1", 50, 10},
    {"kline_1", 60, 118},
    {"net_enables_1", 178, 8},
    {"can_terminations", 186, 8},
    {"time_sync", 194, 4},
    {"reporting", 198, 16},
    {"disk", 214, 14},
    {"logger", 228, 4},
    {"iso15765_offset", 232, 2},
    {"monitor", 234, 20},
    {"node", 254, 20},
    {"pwr_man_timeout", 274, 4},
    {"pwr_man_enable", 278, 2},
    {"ethernet", 280, 16},
    {"eth_gptp", 296, 36},
    {"net_enables_2", 332, 8},
    {"cmp_global", 340, 4},
    {"cmp_stream_data", 344, 72},
}};
static_assert(field_list_matches<teska2b_settings>(a2b_members), "teska2b_settings differs from its documented layout");

// Bits 2 to 15 of the flags and bytes 1 to 3 of the logger belong to no member.
layout_table a2b_layout()
{
    // The pairs are a byte offset and a mask of its unnamed bits. Byte 228 is not listed, because
    // the logger's timeout and its switch share all eight of its bits.
    return documented_layout<teska2b_settings>(a2b_members,
                                               {{2, 0xFC}, {3, 0xFF}, {229, 0xFF}, {230, 0xFF}, {231, 0xFF}});
}

class teska2b : public ::testing::Test {
protected:
    // A smaller size makes the serializer see a short block while the buffer itself stays whole.
    // The size must not exceed the buffer.
    value get(const bytes& block, std::uint32_t size = 416) { return serializer.get(block.data(), size); }
    bool set(const value& tree, bytes& block, std::uint32_t size = 416)
    {
        return serializer.set(tree, block.data(), size);
    }

    // Must come before log and serializer, which are both initialised from it.
    event_manager events;
    log_recorder log{events};
    settings_serializer<teska2b_settings> serializer{&events};
    const bytes sample = readable_sample<teska2b_settings>();
};

// This test and the next use a suite name other than the fixture's, since GoogleTest does not
// allow TEST and TEST_F in one suite.
TEST(teska2b_settings, conforms_to_its_layout)
{
    expect_layout_conforms<teska2b_settings>(a2b_layout(), readable_sample<teska2b_settings>());
}

TEST(teska2b_settings, code_3_builds_the_layout)
{
    event_manager events;
    const auto serializer = create_settings_serializer(settings_codes::teska2b, &events);
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->size(), 416u);
    const bytes block = readable_sample<teska2b_settings>();
    // The factory's serializer must read the block exactly as one built directly from the settings
    // type.
    EXPECT_EQ(serializer->get(block.data(), 416),
              settings_serializer<teska2b_settings>(&events).get(block.data(), 416));
}

TEST_F(teska2b, a_short_block_reads_the_keys_that_start_inside_it)
{
    // Besides the empty and the full block, 3 cuts the flags in half, 100 ends inside the K-line
    // section and 345 reaches one byte into the stream table.
    for (const std::uint32_t size : {0u, 1u, 3u, 100u, 345u, 416u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(keys_of(get(sample, size)), keys_starting_below(a2b_members, size));
    }
    // The list keeps its full length of 3 although one byte of the table is inside the block.
    EXPECT_EQ(get(sample, 345).at("cmp_stream_data").get_array().size(), 3u);
    EXPECT_TRUE(log.entries.empty());
}

struct a2b_probe {
    const char* key;
    std::size_t offset;
    bytes stored;
    value shown;
};

// Fields whose width, sign or bits are particular to this layout, read from a zero block and written
// into one. Bit 0 of the flags is the latency test here, bit 1 the USB check.
TEST_F(teska2b, fields_read_and_write_at_their_offsets)
{
    // The logger packs two members into one byte: 0xC8 is 0x80 + 72, so bit 7 is the switch and
    // the low seven bits are the timeout. 38 FF is 0xFF38, which as a signed word is 65336 - 65536
    // = -200.
    const std::vector<a2b_probe> probes{
        {"flags",
         2,
         {0x01},
         object({{"enable_latency_test", value(true)}, {"disable_usb_check_on_boot", value(false)}})},
        {"flags",
         2,
         {0x02},
         object({{"enable_latency_test", value(false)}, {"disable_usb_check_on_boot", value(true)}})},
        {"net_enables_1", 178, {0x01, 0x02}, u(513)},
        {"iso15765_offset", 232, {0x38, 0xFF}, s(-200)},
        {"logger", 228, {0xC8}, object({{"extraction_timeout", u(72)}, {"disable_extraction_timeout", value(true)}})},
        {"pwr_man_enable", 278, {0x02, 0x00}, "Instant Wakeup"},
        {"pwr_man_timeout", 274, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
    };
    for (const auto& [key, offset, stored, shown] : probes) {
        SCOPED_TRACE(key);
        bytes expected(416, 0);
        put(expected, offset, stored);
        EXPECT_EQ(get(expected).at(key), shown);

        bytes block(416, 0);
        // Writes the single key into zeros, so the comparison of whole blocks also catches a byte
        // written outside the field.
        EXPECT_TRUE(set(object({{key, shown}}), block));
        EXPECT_EQ(block, expected);
    }
}

TEST_F(teska2b, flag_and_logger_members_keep_the_bits_around_them)
{
    bytes block(416, 0);
    // Sets the unnamed flag bits and gives the unnamed neighbours recognisable values, so a write
    // that touches them shows.
    put(block, 0, {0x01, 0xAA, 0xFC, 0xFF, 0x01, 0xBB});
    put(block, 228, {0x80, 0x11, 0x22, 0x33});
    EXPECT_TRUE(set(object({{"flags", object({{"disable_usb_check_on_boot", value(true)}})},
                            {"logger", object({{"extraction_timeout", u(200)}})}}),
                    block));
    // Adding bit 1 turns 0xFC into 0xFE. The latency flag is not in the tree, so bit 0 stays 0.
    EXPECT_EQ(slice(block, 0, 6), (bytes{0x01, 0xAA, 0xFE, 0xFF, 0x01, 0xBB}));
    // 200 does not fit in seven bits. Its low seven bits are 72, and with bit 7, which the block
    // already held and the tree does not mention, the byte is 0x80 + 72 = 0xC8.
    EXPECT_EQ(slice(block, 228, 232), (bytes{0xC8, 0x11, 0x22, 0x33}));
    const value tree = get(block);
    EXPECT_EQ(tree.at("enable_network_on_boot"), value(true));
    EXPECT_EQ(tree.at("flags").at("enable_latency_test"), value(false));
}

// Repeats one valid stream, so the number of entries is the one thing that varies between the
// calls.
value a2b_streams(std::size_t count, const value& stream)
{
    return list(value::array_type(count, stream));
}

// The A2B holds 3 streams: a TOVEN-family file's 10 are left with a warning, the write goes on.
TEST_F(teska2b, the_stream_table_takes_exactly_3_streams)
{
    const value stream = get(sample).at("cmp_stream_data").get_array()[1];
    const bytes flipped = complement(sample);

    bytes block = flipped;
    EXPECT_TRUE(set(object({{"cmp_stream_data", a2b_streams(3, stream)}}), block));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(get(block).at("cmp_stream_data"), a2b_streams(3, stream));
    // Drops whatever the read above may have logged, so the count below covers the next write
    // alone.
    log.entries.clear();

    block = flipped;
    // A list of the wrong length still counts as success: set returns true, the table keeps its
    // bytes and the log gets a warning.
    EXPECT_TRUE(set(object({{"cmp_stream_data", a2b_streams(10, stream)}}), block));
    EXPECT_EQ(block, flipped);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first,
              "\nWriting cmp_stream_data: \n  Expected array of 3 elements, got 10: left unchanged");
    EXPECT_EQ(log.entries[0].second, event_level::warning);

    log.entries.clear();
    // A value that is no list is an error, not a warning, so set returns false. The block still
    // equals the flipped sample from the write before.
    EXPECT_FALSE(set(object({{"cmp_stream_data", "none"}}), block));
    EXPECT_EQ(block, flipped);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting cmp_stream_data: \n  Expected array of 3 elements");
}

// Fields are written in order up to the one that fails; nested failures name their whole path.
TEST_F(teska2b, a_failure_stops_the_write_at_its_field)
{
    value tree = get(sample);
    tree.at("node").at("node_type") = "Primary";
    const bytes flipped = complement(sample);
    bytes block = flipped;
    EXPECT_FALSE(set(tree, block));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting node: \n  Writing node_type: \n    Invalid option: Primary");
    EXPECT_EQ(get(block).at("monitor"), get(sample).at("monitor"));
    // The three bytes of the node section before node_type are written. The failing byte at 257
    // and those after it keep their old values.
    EXPECT_EQ(slice(block, 254, 257), slice(sample, 254, 257));
    EXPECT_EQ(slice(block, 257, 416), slice(flipped, 257, 416));
}

struct a2b_scalar_case {
    const char* key;
    const char* message;
};

// A YAML import can put a scalar where a section belongs: the write fails under that path, nothing
// is thrown, and the fields after it keep their bytes.
TEST_F(teska2b, a_scalar_in_place_of_a_section_fails_the_write)
{
    const std::vector<a2b_scalar_case> cases{
        {"monitor", "\nWriting monitor: \n  zar::core::value error: Attempted to get non object value"},
        {"reporting", "\nWriting reporting: \n  zar::core::value error: Attempted to get non object value"},
        {"logger", "\nWriting logger: \n  zar::core::value error: Attempted to get non object value"},
    };
    for (const auto& [key, message] : cases) {
        SCOPED_TRACE(key);
        // The fixture's log lasts for the whole test, so it is emptied for each case.
        log.entries.clear();
        value tree = get(sample);
        tree.at(key) = u(1);
        bytes block = complement(sample);
        // Preset to true so that a call that throws cannot pass for one that returned false.
        bool ok = true;
        EXPECT_NO_THROW(ok = set(tree, block));
        EXPECT_FALSE(ok);
        // One limit serves the three cases: the last of these sections, monitor, ends at 254, so
        // the bytes from 332 on lie behind every failure.
        EXPECT_EQ(slice(block, 332, 416), slice(complement(sample), 332, 416));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
    }
}

// The sample with what a file must show plainly: a negative offset, an unnamed TDM mode, a logger
// timeout among unnamed bytes and a stream's address.
bytes a2b_golden_block()
{
    bytes block = readable_sample<teska2b_settings>();
    // The word reads as -200. In byte 228 below, 0x85 is the switch in bit 7 with a timeout of 5,
    // and the three bytes after it have no name.
    put(block, 232, {0x38, 0xFF});
    block[254] = 9;
    put(block, 228, {0x85, 0xAA, 0xBB, 0xCC});
    put(block, 344, {0x03, 0x2A, 0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01});
    return block;
}

std::filesystem::path a2b_golden_path()
{
    // The file is looked up beside this source file, so the source tree must be present when the
    // tests run. If the compiler was given a relative path, the working directory matters too.
    return std::filesystem::path(__FILE__).parent_path() / "teska2b_settings.golden.yml";
}

TEST_F(teska2b, golden_block_exports_as_the_reviewed_yaml)
{
    expect_golden_yaml(get(a2b_golden_block()), a2b_golden_path());
}

TEST_F(teska2b, reviewed_yaml_imports_as_the_golden_block)
{
    const bytes golden = a2b_golden_block();
    // Every field starts with the wrong bits, so one that the import skips shows in the
    // comparison.
    bytes block = complement(golden);
    block[254] = 9; // "N/A" keeps what the block holds
    EXPECT_TRUE(set(load_golden_yaml(a2b_golden_path()), block));
    // Compares trees because the logger's unnamed bytes are not in the file and keep their flipped
    // values in the block.
    EXPECT_EQ(get(block), get(golden));
}

} // namespace
} // namespace zar::core

/*
 * Exercises the 20-byte a2b_settings section: its documented layout, the labels it reads, and
 * which bytes a full, partial or failing write may touch. The fixture ties one serializer to one
 * log recorder, and the tests pass blocks through get and set, then look at the bytes and at the
 * messages. The recorder keeps its entries across the cases of a test, so table loops empty it
 * before each case.
 */
#include "core/settings/sections/a2b_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bits 1 to 7 of the flag byte and bytes 5 to 19 belong to no key.
const layout_table node_layout{{{"tdm", 0, 1},
                                {"upstream_channel_offset", 1, 1},
                                {"downstream_channel_offset", 2, 1},
                                {"node_type", 3, 1},
                                {"flags", 4, 1}},
                               {{4, 0xFE}}};

class a2b_node : public ::testing::Test {
protected:
    value get(const bytes& block, std::uint32_t size = 20) { return serializer.get(block.data(), size); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 20); }

    // Declared before log and serializer, which are both built on it.
    event_manager events;
    log_recorder log{events};
    settings_serializer<a2b_settings> serializer{&events};
};

TEST(a2b_settings, conforms_to_its_layout)
{
    expect_layout_conforms<a2b_settings>(node_layout, readable_sample<a2b_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<a2b_settings>(&events).size(), 20u);
}

TEST_F(a2b_node, node_reads_its_labels_and_offsets)
{
    bytes block(20, 0);
    // Byte 0 holds 3 for TDM12, byte 3 holds 2 for Subordinate, and bit 0 of byte 4 set means
    // 16-bit; the two offsets between them are plain numbers.
    put(block, 0, {0x03, 0x05, 0x07, 0x02, 0x01});
    EXPECT_EQ(get(block), object({{"tdm", "TDM12"},
                                  {"upstream_channel_offset", u(5)},
                                  {"downstream_channel_offset", u(7)},
                                  {"node_type", "Subordinate"},
                                  {"flags", object({{"channel_size", "16-bit"}})}}));
    // With 3 bytes, the keys at offsets 0 to 2 remain and node_type, at 3, is absent instead of
    // reading as zero.
    EXPECT_EQ(keys_of(get(block, 3)),
              (std::set<std::string>{"tdm", "upstream_channel_offset", "downstream_channel_offset"}));
    EXPECT_TRUE(get(block, 0).get_object().empty());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(a2b_node, unnamed_mode_reads_na_and_writes_back_unchanged)
{
    bytes block(20, 0);
    block[0] = 9;
    const value tree = get(block);
    EXPECT_EQ(tree.at("tdm"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading tdm: \n  Invalid option: 9");
    EXPECT_EQ(log.entries[0].second, event_level::error);
    // Writing N/A counts as success and skips the field, so a value without a label survives a
    // read and a write; the error is logged on the read.
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block[0], 9);
}

struct channel_size_case {
    std::uint8_t before;
    value given;
    std::uint8_t after;
    bool written;
    const char* message; // empty: none
};

// Only bit 0 is the channel size; a refused label keeps it and fails the write, yet the offsets
// after it in the tree are no concern of the pack.
TEST_F(a2b_node, channel_size_touches_bit_0_only)
{
    // 0xFE becomes 0xFF and 0x01 becomes 0x00, so a set bit 0 is 16-bit and the other seven bits
    // stay. The number 1 is refused even though it is the stored form of 16-bit: the field takes
    // labels.
    const std::vector<channel_size_case> cases{
        {0xFE, "16-bit", 0xFF, true, ""},
        {0x01, "32-bit", 0x00, true, ""},
        {0xA5, "N/A", 0xA5, true, ""},
        {0xA4, "16 bit", 0xA4, false, "\nWriting flags: \n  Writing channel_size: \n    Invalid option: 16 bit"},
        {0xA5, u(1), 0xA5, false, "\nWriting flags: \n  Writing channel_size: \n    Invalid option: 1"},
    };
    for (const auto& [before, given, after, written, message] : cases) {
        SCOPED_TRACE(message);
        log.entries.clear();
        bytes block(20, 0);
        block[4] = before;
        EXPECT_EQ(set(object({{"flags", object({{"channel_size", given}})}}), block), written);
        EXPECT_EQ(block[4], after);
        if (std::string(message).empty()) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

struct a2b_failure_case {
    value tree;
    bytes head; // bytes 0 to 4 after the write over 00 01 02 00 01
    const char* message;
};

// The first field that fails stops the write: the fields before it are written, those after kept.
TEST_F(a2b_node, a_refused_field_stops_the_section)
{
    // In the second case TDM32 is stored as 7 and the offset as 9, then node_type refuses a
    // number; the flag byte keeps 0x01, although 32-bit would have cleared it. In the first case
    // the label fails at once, so the offset 9 is not stored.
    const std::vector<a2b_failure_case> cases{
        {object({{"tdm", "tdm12"}, {"upstream_channel_offset", u(9)}}),
         {0x00, 0x01, 0x02, 0x00, 0x01},
         "\nWriting tdm: \n  Invalid option: tdm12"},
        {object({{"tdm", "TDM32"},
                 {"upstream_channel_offset", u(9)},
                 {"node_type", u(1)},
                 {"flags", object({{"channel_size", "32-bit"}})}}),
         {0x07, 0x09, 0x02, 0x00, 0x01},
         "\nWriting node_type: \n  Invalid option: 1"},
        {object({{"tdm", value()}}), {0x00, 0x01, 0x02, 0x00, 0x01}, "\nWriting tdm: \n  Expected string"},
        {object({{"downstream_channel_offset", s(-1)}}),
         {0x00, 0x01, 0x02, 0x00, 0x01},
         "\nWriting downstream_channel_offset: \n  Expected unsigned integer"},
    };
    for (const auto& [tree, head, message] : cases) {
        SCOPED_TRACE(message);
        log.entries.clear();
        // The fill 0xEE marks bytes 5 to 19, which belong to no key, so a write of the whole
        // struct would be seen.
        bytes block(20, 0xEE);
        put(block, 0, {0x00, 0x01, 0x02, 0x00, 0x01});
        EXPECT_FALSE(set(tree, block));
        EXPECT_EQ(bytes(block.begin(), block.begin() + 5), head);
        EXPECT_EQ(bytes(block.begin() + 5, block.end()), bytes(15, 0xEE));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
    }
}

TEST_F(a2b_node, one_key_changes_its_byte_alone)
{
    bytes block = patterned_block(20);
    // Main is stored as 1 in byte 3; keys absent from the tree keep their bytes and do not make
    // the write fail.
    bytes expected = block;
    expected[3] = 1;
    EXPECT_TRUE(set(object({{"node_type", "Main"}}), block));
    EXPECT_EQ(block, expected);
}

} // namespace
} // namespace zar::core

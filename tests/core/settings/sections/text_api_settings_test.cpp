/*
 * Checks a 72-byte section made of four 12-byte identifier records with a 32-bit mask between the
 * second and third. One record table serves all four records and the section table places them, so
 * byte offsets and the paths in messages both follow the nesting. Written blocks are compared byte
 * by byte or read back, and patterned sample bytes reveal which ones a write left alone.
 */
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// The named fields cover 9 of the record's 12 bytes; bytes 9 to 11 are reserved and a write leaves
// them as they were.
const layout_table can_options_layout{{{"tx_id", 0, 4}, {"rx_id", 4, 4}, {"use_extended_arbid", 8, 1}}};

const layout_table text_api_layout{{{"can_1", 0, 12, &can_options_layout},
                                    {"can_2", 12, 12, &can_options_layout},
                                    {"net_enables", 24, 4},
                                    {"can_3", 28, 12, &can_options_layout},
                                    {"can_4", 40, 12, &can_options_layout}}};

// The bools at 8, 20, 36 and 48 hold 0 or 1.
bytes text_api_sample()
{
    bytes block = patterned_block(72);
    // Each offset is a record's start plus 8: 0, 12, 28 and 40 give 8, 20, 36 and 48.
    block[8] = 1;
    block[20] = 0;
    block[36] = 1;
    block[48] = 1;
    return block;
}

value can_options(std::uint64_t tx, std::uint64_t rx, bool extended)
{
    return object({{"tx_id", u(tx)}, {"rx_id", u(rx)}, {"use_extended_arbid", value(extended)}});
}

TEST(text_api_settings, conforms_to_its_layout)
{
    const bytes sample = text_api_sample();
    // can_1 fills the first 12 bytes, so that slice doubles as a sample for a single record.
    expect_layout_conforms<text_api_can_options>(can_options_layout, bytes(sample.begin(), sample.begin() + 12));
    expect_layout_conforms<text_api_settings>(text_api_layout, sample);
}

TEST(text_api_settings, zeros_read_as_four_empty_records)
{
    event_manager events;
    settings_serializer<text_api_settings> serializer(&events);
    // The last record ends at 40 + 12 = 52; bytes 52 to 71 are reserved but still count towards
    // the size.
    EXPECT_EQ(serializer.size(), 72u);
    EXPECT_EQ(settings_serializer<text_api_can_options>(&events).size(), 12u);
    const bytes zeros(72, 0);
    const value empty = can_options(0, 0, false);
    EXPECT_EQ(serializer.get(zeros.data(), 72),
              object({{"can_1", empty}, {"can_2", empty}, {"net_enables", u(0)}, {"can_3", empty}, {"can_4", empty}}));
}

TEST(text_api_settings, records_read_in_place_and_net_enables_keeps_every_bit)
{
    event_manager events;
    settings_serializer<text_api_settings> serializer(&events);
    bytes block(72, 0);
    const std::uint32_t networks = (1u << 0) | (1u << 5) | (1u << 21) | (1u << 22);
    const value tree = object({{"can_1", can_options(0x7E0, 0x7E8, false)},
                               {"can_2", can_options(0x18DA00F1, 0x18DAF100, true)},
                               {"net_enables", u(networks)},
                               {"can_3", can_options(1, 2, true)},
                               {"can_4", can_options(0xFFFFFFFF, 0, false)}});
    ASSERT_TRUE(serializer.set(tree, block.data(), 72));
    EXPECT_EQ(bytes(block.begin(), block.begin() + 9), (bytes{0xE0, 0x07, 0, 0, 0xE8, 0x07, 0, 0, 0}));
    EXPECT_EQ(bytes(block.begin() + 12, block.begin() + 21),
              (bytes{0xF1, 0x00, 0xDA, 0x18, 0x00, 0xF1, 0xDA, 0x18, 1}));
    // Little-endian: bits 0 and 5 make 0x21 in the first byte, bits 21 and 22 make 0x60 in the
    // third.
    EXPECT_EQ(bytes(block.begin() + 24, block.begin() + 28), (bytes{0x21, 0x00, 0x60, 0x00}));
    EXPECT_EQ(serializer.get(block.data(), 72), tree);
}

TEST(text_api_settings, missing_keys_keep_their_bytes)
{
    event_manager events;
    settings_serializer<text_api_settings> serializer(&events);
    const bytes sample = text_api_sample();
    bytes block = sample;
    // A tree of zeros clears the bytes of each key it has, so sample bytes that survive belong to
    // the removed keys or to reserved space.
    value tree = serializer.get(bytes(72, 0).data(), 72);
    tree.get_object().erase("can_3");
    tree.at("can_2").get_object().erase("rx_id");
    ASSERT_TRUE(serializer.set(tree, block.data(), 72));
    // rx_id of can_2, all of can_3, and the reserved bytes of the records and the section.
    const std::vector<std::pair<std::size_t, std::size_t>> kept{{9, 12}, {16, 20}, {21, 24}, {28, 40}, {49, 72}};
    bytes expected(72, 0);
    for (const auto& [begin, end] : kept)
        std::copy(sample.begin() + begin, sample.begin() + end, expected.begin() + begin);
    EXPECT_EQ(block, expected);
}

TEST(text_api_settings, text_for_an_identifier_fails_the_record_and_stops_the_section)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<text_api_settings> serializer(&events);
    const bytes sample = text_api_sample();
    bytes block = sample;
    value tree = serializer.get(bytes(72, 0).data(), 72);
    tree.at("can_1").at("tx_id") = "0x7E0";
    // can_1 comes first and tx_id is its first field, so the failure precedes any write; the zeros
    // waiting in the later keys would otherwise have changed the block.
    EXPECT_FALSE(serializer.set(tree, block.data(), 72));
    EXPECT_EQ(block, sample);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting can_1: \n  Writing tx_id: \n    Expected unsigned integer");
    EXPECT_EQ(log.entries[0].second, event_level::error);
}

} // namespace
} // namespace zar::core

/*
 * Covers the two-byte FlexRay termination section, where three channels each hold a label in a
 * four-bit field. Blocks are read into a nested channels object and written back through the
 * fixture, with the log recorder listening on the same event manager. The tests pin down how the
 * nibbles stay independent: an unnamed number, an N/A or a refused label affects its own channel
 * and not its neighbours.
 */
#include "core/settings/sections/flexray_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <gtest/gtest.h>
#include <ios>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Arguments follow the nibbles from the lowest: 1a is the low half of byte 0, 1b its high half,
// and 2a the low half of byte 1.
value channels(value a1, value b1, value a2)
{
    return object({{"channels", object({{"channel_1a", a1}, {"channel_1b", b1}, {"channel_2a", a2}})}});
}

class flexray_termination : public ::testing::Test {
protected:
    value get(const bytes& block) { return section.get(block.data(), 2); }
    bool set(const value& tree, bytes& block) { return section.set(tree, block.data(), 2); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<flexray_terminations> section{&events};
};

// Bits 12 to 15 belong to no channel.
TEST(flexray_terminations, conform_to_their_layout)
{
    // The second list gives byte 1 and the mask 0xF0, marking the bits that no key claims.
    const layout_table layout{{{"channels", 0, 2}}, {{1, 0xF0}}};
    expect_layout_conforms<flexray_terminations>(layout, readable_sample<flexray_terminations>());
    EXPECT_EQ(settings_serializer<flexray_terminations>(nullptr).size(), 2u);
    using channel_pack = bit_pack<flexray_terminations::bit_pack, 2>;
    // The pack counts four members, one more than the three channel keys that a read shows.
    EXPECT_EQ(settings_serializer<channel_pack>(nullptr).size(), 4u);
}

struct flexray_read_case {
    bytes stored;
    value shown;
};

TEST_F(flexray_termination, each_nibble_reads_as_its_channels_label)
{
    // 0x21 splits into 1 for channel 1a and 2 for 1b. The F in 0xF2 appears nowhere in the tree
    // and raises no message.
    const std::vector<flexray_read_case> cases{
        {{0x21, 0x02}, channels("100 Ohm", "2.6 kOhm", "2.6 kOhm")},
        {{0x00, 0xF2}, channels("Disabled", "Disabled", "2.6 kOhm")},
        {{0x10, 0x01}, channels("Disabled", "100 Ohm", "100 Ohm")},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(get(stored), shown) << std::hex << int(stored[0]) << " " << int(stored[1]);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(flexray_termination, an_unnamed_nibble_reads_na_and_is_written_back_unchanged)
{
    // Nibble 3 has no label, so 1b reads as N/A and is reported. The A in byte 1 belongs to no
    // channel and is not.
    bytes block{0x31, 0xA0};
    const value tree = get(block);
    EXPECT_EQ(tree, channels("100 Ohm", "N/A", "Disabled"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading channels: \n  Reading channel_1b: \n    Invalid option: 3");
    EXPECT_EQ(log.entries[0].second, event_level::error);

    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block, (bytes{0x31, 0xA0}));
}

struct flexray_write_case {
    const char* what;
    value given;
    bytes before;
    bytes after;
};

// Each channel has its own nibble; the unnamed one keeps what the device sent.
TEST_F(flexray_termination, a_channel_writes_only_its_own_nibble)
{
    // In the second row 0xF2 becomes 0xF1: 2a changes from 2 to 1 under the kept F. In the last
    // row only 1b is written, so 0x3F becomes 0x1F and even the unnamed F in 1a stays.
    const std::vector<flexray_write_case> cases{
        {"2A alone", object({{"channels", object({{"channel_2a", "100 Ohm"}})}}), {0x00, 0x00}, {0x00, 0x01}},
        {"all three over a set high nibble", channels("2.6 kOhm", "Disabled", "100 Ohm"), {0x00, 0xF2}, {0x02, 0xF1}},
        {"N/A keeps the nibble", channels("N/A", "100 Ohm", "N/A"), {0x3F, 0xEE}, {0x1F, 0xEE}},
    };
    for (const auto& [what, given, before, after] : cases) {
        SCOPED_TRACE(what);
        bytes block = before;
        EXPECT_TRUE(set(given, block));
        EXPECT_EQ(block, after);
    }
    EXPECT_TRUE(log.entries.empty());
}

// A refused label leaves its nibble and the other channels are still written; the write reports the
// failure, since the user's value did not reach the block.
TEST_F(flexray_termination, a_refused_label_keeps_its_nibble_and_fails_the_write)
{
    bytes block{0x00, 0xF0};
    // The first label differs from a valid one only in the case of one letter, so matching is
    // case-sensitive. 1a stays 0, 1b becomes 2 and 2a becomes 1, giving 0x20, 0xF1.
    EXPECT_FALSE(set(channels("100 ohm", "2.6 kOhm", "100 Ohm"), block));
    EXPECT_EQ(block, (bytes{0x20, 0xF1}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting channels: \n  Writing channel_1a: \n    Invalid option: 100 ohm");
    EXPECT_EQ(log.entries[0].second, event_level::error);
}

} // namespace
} // namespace zar::core

/*
 * Checks how the serializer of the 1372-byte FlexRay block treats option fields when a stored
 * number or a given label has no match. The tests compare the logged messages with the bytes of a
 * small region: flex_mode at 1118, the termination channels from 1120 and iso_tester_pullup_enable
 * at 1122. That last field comes after the others in write order, so its bytes show whether a
 * write went on past the field under test.
 */
#include "core/settings/layouts/toven3_flexray_settings.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The FlexRay fields in their layout: a refused mode stops the write there, as any field does; a
// refused channel is written around, and still fails the write.
namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// The fixture passes this length and not the vector's own, so a block handed to get or set must
// hold at least 1372 bytes.
constexpr std::uint32_t block_size = 1372;
constexpr std::size_t flex_mode_at = 1118;
constexpr std::size_t iso_tester_pullup_at = 1122;

class toven3_flexray : public ::testing::Test {
protected:
    value get(const bytes& block) { return serializer.get(block.data(), block_size); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), block_size); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<toven3_flexray_settings> serializer{&events};
    const bytes sample = readable_sample<toven3_flexray_settings>();
};

struct unnamed_mode {
    bytes stored;
    const char* message;
};

TEST_F(toven3_flexray, an_unnamed_mode_reads_na_and_is_written_back_unchanged)
{
    // The second case needs both bytes of the field: 0x00, 0x01 is 256 with the low byte first,
    // while the low byte alone would be 0.
    for (const auto& [stored, message] : std::vector<unnamed_mode>{
             {{0x07, 0x00}, "\nReading flex_mode: \n  Invalid option: 7"},
             {{0x00, 0x01}, "\nReading flex_mode: \n  Invalid option: 256"},
         }) {
        SCOPED_TRACE(message);
        log.entries.clear();
        bytes block = sample;
        std::copy(stored.begin(), stored.end(), block.begin() + flex_mode_at);
        const value tree = get(block);
        EXPECT_EQ(tree.at("flex_mode"), value("N/A"));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);

        const bytes before = block;
        EXPECT_TRUE(set(tree, block));
        EXPECT_EQ(block, before);
    }
}

struct refused_mode {
    value given;
    const char* message;
};

// Numbers and booleans are looked up by their text, which no label has.
TEST_F(toven3_flexray, a_refused_mode_stops_the_write_at_flex_mode)
{
    // The text looked up is also what the message quotes, so the double 2.0 appears as 2.000000. A
    // list has no such text and is refused for its kind instead.
    const std::vector<refused_mode> cases{
        {u(2), "\nWriting flex_mode: \n  Invalid option: 2"},
        {value(2.0), "\nWriting flex_mode: \n  Invalid option: 2.000000"},
        {value(true), "\nWriting flex_mode: \n  Invalid option: true"},
        {"cold start", "\nWriting flex_mode: \n  Invalid option: cold start"},
        {list({"Cold Start"}), "\nWriting flex_mode: \n  Expected string"},
    };
    for (const auto& [given, message] : cases) {
        SCOPED_TRACE(message);
        log.entries.clear();
        value tree = get(sample);
        tree.at("flex_mode") = given;
        // A marker behind flex_mode: had the write gone on, 0x42 would stand at 1122 and the check
        // for zeros from 1118 to the end would fail.
        tree.at("iso_tester_pullup_enable") = u(0x4242);
        bytes block(block_size, 0);
        EXPECT_FALSE(set(tree, block));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
        EXPECT_EQ(slice(block, flex_mode_at, block_size), bytes(block_size - flex_mode_at, 0));
    }
}

TEST_F(toven3_flexray, na_mode_keeps_its_bytes_and_the_write_goes_on)
{
    bytes block(block_size, 0);
    block[flex_mode_at] = 0x04;
    EXPECT_TRUE(set(object({{"flex_mode", "N/A"}, {"iso_tester_pullup_enable", u(5)}}), block));
    EXPECT_EQ(slice(block, flex_mode_at, flex_mode_at + 2), (bytes{0x04, 0x00}));
    EXPECT_EQ(slice(block, iso_tester_pullup_at, iso_tester_pullup_at + 2), (bytes{0x05, 0x00}));
    EXPECT_TRUE(log.entries.empty());
}

// The other channels and every later field are still written, but the user's value for 1A was
// dropped, so the write does not report success.
TEST_F(toven3_flexray, a_refused_channel_is_written_around_and_fails_the_write)
{
    bytes block(block_size, 0);
    block[1121] = 0xF0;
    const value tree = object(
        {{"flex_termination", object({{"channels", object({{"channel_1a", "100 ohm"}, {"channel_1b", "2.6 kOhm"}})}})},
         {"iso_tester_pullup_enable", u(5)}});
    EXPECT_FALSE(set(tree, block));
    // The first byte gets 0x20 from channel_1b while the bits of the refused channel_1a stay
    // clear, and the second keeps the 0xF0 set above. The bytes at 1122 stay zero although the
    // tree gives 5 for iso_tester_pullup_enable: the record is finished, then the write ends.
    EXPECT_EQ(slice(block, 1120, 1124), (bytes{0x20, 0xF0, 0x00, 0x00}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting flex_termination: \n  Writing channels: \n    Writing channel_1a: \n"
                                    "      Invalid option: 100 ohm");
}

} // namespace
} // namespace zar::core

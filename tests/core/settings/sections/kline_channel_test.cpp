/*
 * Checks the 118-byte K-line channel, chiefly what it adds to the 114-byte condensed one: parity
 * and the tester resistor. A compile-time comparison and a read through both serializers tie the
 * two records together, so a change to one that the other lacks is noticed. The remaining tests
 * cover labels, cut numbers and refused values, using a fixture whose serializer and recorder
 * share one event_manager. Reads may pass a smaller size to imitate a block that ends early, while
 * the fixture's writes use the full 118 bytes.
 */
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The whole K-line channel, whose first 114 bytes are the condensed channel.
namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bytes 105, 113 and 117 belong to no key.
const layout_table channel_layout{{{"baud_rate", 0, 4},
                                   {"spbrg", 4, 2},
                                   {"brgh", 6, 2},
                                   {"init_table", 8, 96},
                                   {"init_step_count", 104, 1},
                                   {"rx_message_spacing", 106, 2},
                                   {"tx_message_spacing", 108, 2},
                                   {"tx_byte_spacing", 110, 2},
                                   {"enable_checksum", 112, 1},
                                   {"parity", 114, 2},
                                   {"enable_tester_resistor", 116, 1}}};

// The condensed channel's members are the channel's first members, name for name and byte for byte.
constexpr bool condensed_is_the_channels_head()
{
    constexpr auto head = fields_of<iso9141_kwp_settings_condensed>;
    constexpr auto whole = fields_of<iso9141_kwp_settings>;
    bool same = std::tuple_size_v<decltype(head)> + 3 == std::tuple_size_v<decltype(whole)>;
    // The index sequence pairs the fields by position, so a reordered member counts as a
    // difference even if both records still hold it. Once `same` is false, the && skips the
    // remaining comparisons. The type is compared too, because two fields can agree in name and
    // offset and still differ in width or kind.
    [&]<std::size_t... i>(std::index_sequence<i...>)
    {
        ((same = same && std::get<i>(head).name == std::get<i>(whole).name &&
                 std::get<i>(head).offset == std::get<i>(whole).offset &&
                 std::is_same_v<typename std::tuple_element_t<i, decltype(head)>::type,
                                typename std::tuple_element_t<i, decltype(whole)>::type>),
         ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(head)>>{});
    return same;
}
// A mismatch stops the build, before any test can run.
static_assert(condensed_is_the_channels_head(), "the condensed K-line channel is not the whole channel's head");

class kline_channel : public ::testing::Test {
protected:
    // size is how much of the block the serializer may read. It may be smaller than the buffer,
    // which lets a test cut the record without copying it.
    value get(const bytes& block, std::uint32_t size = 118) { return serializer.get(block.data(), size); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 118); }

    // Has to be declared before log and serializer, since both are built from it and members are
    // initialised in this order.
    event_manager events;
    log_recorder log{events};
    settings_serializer<iso9141_kwp_settings> serializer{&events};
    const bytes sample = readable_sample<iso9141_kwp_settings>();
};

TEST(kline_channel_settings, conforms_to_its_layout)
{
    expect_layout_conforms<iso9141_kwp_settings>(channel_layout, readable_sample<iso9141_kwp_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<iso9141_kwp_settings>(&events).size(), 118u);
}

TEST_F(kline_channel, condensed_keys_read_the_same_from_either_channel)
{
    settings_serializer<iso9141_kwp_settings_condensed> condensed(&events);
    const value whole = get(sample);
    const value head = condensed.get(sample.data(), 114);
    // Fixes the number of keys, so that the loop below cannot pass on an empty or shortened
    // object.
    EXPECT_EQ(head.get_object().size(), 9u);
    for (const auto& [key, member] : head.get_object())
        EXPECT_EQ(whole.at(key), member) << key;
    // Cut to 114 bytes, the whole channel loses parity, which starts at byte 114, and the resistor
    // at 116. A field that starts at or past the end is left out rather than shown as zero.
    EXPECT_EQ(keys_of(get(sample, 114)), keys_of(head));
}

TEST_F(kline_channel, parity_and_tester_resistor_follow_the_condensed_part)
{
    bytes block = sample;
    // Parity is two bytes with the low one first, so 2 and 0 make the number 2, "Odd". Byte 115 is
    // set apart because the sample may hold something else there.
    block[114] = 2;
    block[115] = 0;
    block[116] = 1;
    const value tree = get(block);
    EXPECT_EQ(tree.at("parity"), value("Odd"));
    EXPECT_EQ(tree.at("enable_tester_resistor"), value(true));
    EXPECT_TRUE(log.entries.empty());

    // The stored number is now 1 * 256 + 2 = 258, which has no label. A size of 115 hides the
    // second byte and leaves 2, so only the full read reports an error and the log ends with one
    // entry.
    block[115] = 1;
    EXPECT_EQ(get(block, 115).at("parity"), value("Odd")); // its second byte reads as zero
    EXPECT_EQ(get(block).at("parity"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading parity: \n  Invalid option: 258");
}

// A 32-bit number without a label is shown unsigned.
TEST_F(kline_channel, unnamed_baud_rate_is_reported_unsigned_and_kept)
{
    bytes block = sample;
    // Four bytes of 0xFF would be -1 as a signed number, so the message shows which way the
    // serializer reads them.
    for (std::size_t i = 0; i < 4; ++i)
        block[i] = 0xFF;
    const value tree = get(block);
    EXPECT_EQ(tree.at("baud_rate"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading baud_rate: \n  Invalid option: 4294967295");

    // The tree carries "N/A" for the baud rate, and writing it succeeds without touching the four
    // bytes.
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(bytes(block.begin(), block.begin() + 4), (bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// One write into a zeroed channel. For a refused value `after` holds zeros and message the
// expected text; for an accepted one message stays empty and is not compared.
struct channel_write_case {
    const char* what;
    value tree;
    bool written;
    std::size_t offset;
    bytes after; // at offset
    const char* message;
};

TEST_F(kline_channel, channel_fields_convert_by_their_kind)
{
    // Labels match by exact case. A baud rate may be given as a number because its text equals a
    // label: 10400 becomes "10400", while the real 10400.0 becomes "10400.000000" and is refused.
    // Plain integers are cut instead: 70000 - 65536 = 4464, or 0x1170, stored as 0x70, 0x11.
    const std::vector<channel_write_case> cases{
        {"parity label", object({{"parity", "Even"}}), true, 114, {0x01, 0x00}, ""},
        {"parity in lower case",
         object({{"parity", "even"}}),
         false,
         114,
         {0x00, 0x00},
         "\nWriting parity: \n  Invalid option: even"},
        {"resistor as a number", object({{"enable_tester_resistor", s(2)}}), true, 116, {0x01}, ""},
        {"resistor as text",
         object({{"enable_tester_resistor", "on"}}),
         false,
         116,
         {0x00},
         "\nWriting enable_tester_resistor: \n  Expected bool"},
        {"baud rate as its number", object({{"baud_rate", u(10400)}}), true, 0, {0xA0, 0x28, 0x00, 0x00}, ""},
        {"baud rate as a real",
         object({{"baud_rate", value(10400.0)}}),
         false,
         0,
         {0x00, 0x00, 0x00, 0x00},
         "\nWriting baud_rate: \n  Invalid option: 10400.000000"},
        {"generator cut to 16 bits", object({{"brgh", u(70000)}}), true, 6, {0x70, 0x11}, ""},
        {"negative divisor",
         object({{"spbrg", s(-1)}}),
         false,
         4,
         {0x00, 0x00},
         "\nWriting spbrg: \n  Expected unsigned integer"},
        {"step count cut to 8 bits", object({{"init_step_count", u(300)}}), true, 104, {44}, ""},
    };
    for (const auto& [what, tree, written, offset, after, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        // A new zeroed block for each case, compared as a whole, so a write outside the named
        // field fails too.
        bytes block(118, 0);
        EXPECT_EQ(set(tree, block), written);
        bytes expected(118, 0);
        std::copy(after.begin(), after.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
        EXPECT_EQ(block, expected);
        if (written) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

TEST_F(kline_channel, a_channel_value_without_its_keys_changes_nothing)
{
    bytes block = sample;
    // A key the record does not know is ignored, not refused, so the call reports success. This
    // calls set_struct_field directly, without a serializer and without passing a size.
    EXPECT_TRUE(set_struct_field<iso9141_kwp_settings>(object({{"unknown", u(1)}}), block.data(), &events));
    EXPECT_EQ(block, sample);
}

} // namespace
} // namespace zar::core

/*
 * Checks the 114-byte condensed K-line record, above all its table of sixteen six-byte steps. The
 * helpers build the same record twice, as raw bytes through put_step and two_step_record and as
 * values through kline_step and steps, and the tests compare the two after reading or writing. The
 * write tests separate three outcomes: a list of the wrong length is skipped with a warning, a
 * value that is no list fails the record, and a bad step stops the write with the earlier steps
 * already stored. The last test covers the baud rate labels.
 */
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Offsets count from the start of a step, not of the record. Three 16-bit words make 6 bytes, and
// 16 of them fill the 96 bytes of init_table.
const layout_table step_layout{{{"time_ms", 0, 2}, {"k", 2, 2}, {"l", 4, 2}}};

// Bytes 105 and 113 belong to no field.
const layout_table kline_layout{{{"baud_rate", 0, 4},
                                 {"spbrg", 4, 2},
                                 {"brgh", 6, 2},
                                 {"init_table", 8, 96},
                                 {"init_step_count", 104, 1},
                                 {"rx_message_spacing", 106, 2},
                                 {"tx_message_spacing", 108, 2},
                                 {"tx_byte_spacing", 110, 2},
                                 {"enable_checksum", 112, 1}}};

// 10400 bit/s and the checksum on; every other byte patterned.
bytes kline_sample()
{
    // The baud rate and the checksum flag are set by hand because not every pattern is a labelled
    // rate or a plain 0 or 1. 10400 is 0x28A0, stored with its low byte first.
    bytes block = patterned_block(114);
    block[0] = 0xA0;
    block[1] = 0x28;
    block[2] = 0x00;
    block[3] = 0x00;
    block[112] = 1;
    return block;
}

value kline_step(std::uint64_t time_ms, std::uint64_t k, std::uint64_t l)
{
    return object({{"time_ms", u(time_ms)}, {"k", u(k)}, {"l", u(l)}});
}

value steps(std::size_t count)
{
    // Each step is 1, 1, 1, which matches no step of two_step_record, so even a partly written
    // table would show.
    return list(value::array_type(count, kline_step(1, 1, 1)));
}

// Stores step `index` of init_table as the device lays it out.
void put_step(bytes& block, std::size_t index, std::uint16_t time_ms, std::uint16_t k, std::uint16_t l)
{
    // The table starts at byte 8 and a step takes 6 bytes, so step 1 begins at 14 and step 15 ends
    // at 103. index must stay below 16: step 16 would land on init_step_count at byte 104.
    std::size_t at = 8 + 6 * index;
    for (const std::uint16_t word : {time_ms, k, l}) {
        // Low byte first: 50 is stored as 0x32, 0x00.
        block[at++] = static_cast<std::uint8_t>(word);
        block[at++] = static_cast<std::uint8_t>(word >> 8);
    }
}

// The record as the device sent it: a two-step wake-up, spacings 1, 2 and 3, bytes 105 and 113 set.
bytes two_step_record()
{
    bytes block(114, 0);
    block[0] = 0xA0;
    block[1] = 0x28;
    put_step(block, 0, 50, 0, 0);
    put_step(block, 1, 50, 1, 1);
    block[104] = 2;
    // Bytes 105 and 113 belong to no field. Their odd values let a whole-block comparison show
    // that a write leaves them alone.
    block[105] = 0xEE;
    block[106] = 1;
    block[108] = 2;
    block[110] = 3;
    block[113] = 0xDD;
    return block;
}

TEST(kline_settings, conforms_to_its_layout)
{
    const bytes sample = kline_sample();
    // Bytes 8 to 13 are the first step of the sample, which gives the step type a patterned record
    // of its own.
    expect_layout_conforms<iso9141_kwp_step>(step_layout, bytes(sample.begin() + 8, sample.begin() + 14));
    expect_layout_conforms<iso9141_kwp_settings_condensed>(kline_layout, sample);
    event_manager events;
    EXPECT_EQ(settings_serializer<iso9141_kwp_settings_condensed>(&events).size(), 114u);
    EXPECT_EQ(settings_serializer<iso9141_kwp_step>(&events).size(), 6u);
}

TEST(kline_settings, init_table_reads_as_sixteen_steps)
{
    event_manager events;
    settings_serializer<iso9141_kwp_settings_condensed> serializer(&events);
    // The table always reads as sixteen steps. init_step_count is 2 here and does not shorten it,
    // so the unused steps appear as zeros.
    value::array_type table(16, kline_step(0, 0, 0));
    table[0] = kline_step(50, 0, 0);
    table[1] = kline_step(50, 1, 1);
    EXPECT_EQ(serializer.get(two_step_record().data(), 114), object({{"baud_rate", "10400"},
                                                                     {"spbrg", u(0)},
                                                                     {"brgh", u(0)},
                                                                     {"init_table", list(table)},
                                                                     {"init_step_count", u(2)},
                                                                     {"rx_message_spacing", u(1)},
                                                                     {"tx_message_spacing", u(2)},
                                                                     {"tx_byte_spacing", u(3)},
                                                                     {"enable_checksum", value(false)}}));
}

// A list length other than 16 and the full warning it causes.
struct kline_length_case {
    std::size_t count;
    const char* warning;
};

TEST(kline_settings, an_init_table_of_another_length_is_left_alone_with_a_warning)
{
    const std::vector<kline_length_case> cases{
        {15, "\nWriting init_table: \n  Expected array of 16 elements, got 15: left unchanged"},
        {17, "\nWriting init_table: \n  Expected array of 16 elements, got 17: left unchanged"},
    };
    event_manager events;
    log_recorder log(events);
    settings_serializer<iso9141_kwp_settings_condensed> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " steps");
        log.entries.clear();
        bytes block = two_step_record();
        // The result is true although the table was not written, because a wrong length is only a
        // warning. The checksum is in the tree to show that the write goes on behind the table.
        EXPECT_TRUE(serializer.set(object({{"init_table", steps(c.count)}, {"enable_checksum", value(true)}}),
                                   block.data(), 114));
        bytes expected = two_step_record();
        expected[112] = 1; // fields after the table are still written
        EXPECT_EQ(block, expected);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, c.warning);
        EXPECT_EQ(log.entries[0].second, event_level::warning);
    }
}

TEST(kline_settings, an_init_table_that_is_no_list_fails_the_record)
{
    event_manager events;
    settings_serializer<iso9141_kwp_settings_condensed> serializer(&events);
    // A number and a single step object: neither is a list. Unlike a wrong length this is a
    // failure, and init_step_count, which follows the table, keeps its 2.
    for (const value& table : {u(16), object({{"time_ms", u(1)}})}) {
        bytes block = two_step_record();
        EXPECT_FALSE(serializer.set(object({{"init_table", table}, {"init_step_count", u(20)}}), block.data(), 114));
        EXPECT_EQ(block, two_step_record());
    }
}

TEST(kline_settings, steps_are_written_in_place_until_one_fails)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<iso9141_kwp_settings_condensed> serializer(&events);

    value::array_type table(16, kline_step(7, 0, 1));
    table[1] = object({{"time_ms", u(9)}, {"l", u(0)}}); // no k: its bytes stay
    bytes block = two_step_record();
    // init_step_count takes 20 although the table has sixteen steps: the count is stored as given
    // and not checked against the table.
    ASSERT_TRUE(serializer.set(object({{"init_table", list(table)}, {"init_step_count", u(20)}}), block.data(), 114));
    bytes expected = two_step_record();
    // The loop fills all sixteen steps, then step 1 is overwritten. Its k is the 1 that
    // two_step_record holds, since the tree gave none.
    for (std::size_t i = 0; i < 16; ++i)
        put_step(expected, i, 7, 0, 1);
    put_step(expected, 1, 9, 1, 0); // k of step 1 as it was
    expected[104] = 20;
    EXPECT_EQ(block, expected);
    EXPECT_EQ(serializer.get(block.data(), 114).at("init_step_count"), u(20));
    EXPECT_TRUE(log.entries.empty());

    // Text is refused even if it consists of digits, and a negative number is refused too. Both
    // give the same message.
    for (const value& bad : {value("50"), s(-1)}) {
        log.entries.clear();
        value::array_type failing(16, kline_step(3, 3, 3));
        // time_ms is the first member of a step, so step 3 fails before any of its bytes change.
        // Steps 0 to 2 are stored and stay, while later steps and init_step_count are never
        // reached.
        failing[3].at("time_ms") = bad;
        bytes written = two_step_record();
        EXPECT_FALSE(
            serializer.set(object({{"init_table", list(failing)}, {"init_step_count", u(5)}}), written.data(), 114));
        bytes partly = two_step_record();
        for (std::size_t i = 0; i < 3; ++i)
            put_step(partly, i, 3, 3, 3);
        EXPECT_EQ(written, partly);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, "\nWriting init_table: \n  Writing array index 3: \n    Writing time_ms: "
                                        "\n      Expected unsigned integer");
    }
}

// A stored rate, the label it reads as and the number of messages the read causes.
struct baud_case {
    std::uint32_t word;
    const char* label;
    std::size_t messages;
};

TEST(kline_settings, baud_rate_goes_through_the_lin_table)
{
    // The unlabelled 2400 must come last: the log is cleared at the start of each pass, and the
    // check after the loop looks at the message left by the final one.
    const std::vector<baud_case> cases{{10400, "10400", 0}, {10417, "10417", 0}, {2400, "N/A", 1}};
    event_manager events;
    log_recorder log(events);
    settings_serializer<iso9141_kwp_settings_condensed> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log.entries.clear();
        bytes block(114, 0);
        // Two bytes are enough because each rate here is below 65536; the upper two stay zero.
        block[0] = static_cast<std::uint8_t>(c.word);
        block[1] = static_cast<std::uint8_t>(c.word >> 8);
        EXPECT_EQ(serializer.get(block.data(), 114).at("baud_rate"), value(c.label));
        EXPECT_EQ(log.entries.size(), c.messages);
    }
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading baud_rate: \n  Invalid option: 2400");
}

} // namespace
} // namespace zar::core

/*
 * Checks the ten-byte LIN record in both directions, with lin_example as the common starting block
 * and one byte of it split into three bit members. Tests change a byte or a key and compare the
 * result with the example, so anything else that moves is noticed. The last two cut the input
 * short, once for the record alone and once inside lin_parent, because missing bytes are treated
 * differently in the two cases.
 */
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace zar::core {

#pragma pack(push, 2)

// A small record that holds the LIN settings as a member. With packing of 2, lin_1 starts at byte
// 2, directly behind `before`, and the whole takes 2 + 10 = 12 bytes, the size given to
// ZAR_SETTINGS_FIELDS.
struct lin_parent {
    std::uint16_t before;
    lin_settings lin_1;
};
ZAR_SETTINGS_FIELDS(lin_parent, 12, (before)(lin_1));

#pragma pack(pop)

namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

const layout_table lin_layout{{{"baud_rate", 0, 4},
                               {"spbrg", 4, 2},
                               {"brgh", 6, 1},
                               {"master_slave_interval_settings", 7, 1},
                               {"disable_master_resistor", 8, 1},
                               {"mode", 9, 1}}};

// 19200 bit/s, spbrg 519, brgh 0, interval byte A5, master resistor off, Normal.
const bytes lin_example{0x00, 0x4B, 0x00, 0x00, 0x07, 0x02, 0x00, 0xA5, 0x01, 0x02};

value interval(std::uint64_t delay, std::uint64_t rsvd, std::uint64_t verbose)
{
    // The three share one byte: bit_delay has bits 0 to 3, rsvd bits 4 to 6 and
    // verbose_error_check bit 7. So 5, 2 and 1 give 5 + 32 + 128 = 165, or 0xA5.
    return object({{"bit_delay", u(delay)}, {"rsvd", u(rsvd)}, {"verbose_error_check", u(verbose)}});
}

TEST(lin_settings, conforms_to_its_layout)
{
    expect_layout_conforms<lin_settings>(lin_layout, lin_example);
    event_manager events;
    EXPECT_EQ(settings_serializer<lin_settings>(&events).size(), 10u);
    // Counts the three members of the pack, which together fill a single byte.
    EXPECT_EQ(settings_serializer<decltype(lin_settings::master_slave_interval_settings)>(&events).size(), 3u);
}

TEST(lin_settings, the_example_reads_and_writes_back)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<lin_settings> serializer(&events);
    const value tree = object({{"baud_rate", "19200"},
                               {"spbrg", u(519)},
                               {"brgh", u(0)},
                               {"master_slave_interval_settings", interval(5, 2, 1)},
                               {"disable_master_resistor", value(true)},
                               {"mode", "Normal"}});
    EXPECT_EQ(serializer.get(lin_example.data(), 10), tree);
    // Writing into zeros means that each nonzero byte of the example has to come from the tree.
    bytes block(10, 0);
    EXPECT_TRUE(serializer.set(tree, block.data(), 10));
    EXPECT_EQ(block, lin_example);
    EXPECT_TRUE(log.entries.empty());
}

// The members to write over the example's 0xA5 and the byte that should result.
struct interval_case {
    const char* name;
    value written;
    std::uint8_t after;
};

TEST(lin_settings, interval_members_keep_their_low_bits)
{
    // Members absent from the tree keep their bits. 20 is 0x14 and loses its fifth bit, leaving 4.
    // In the second case bit_delay stays 5 and rsvd becomes 1, giving 0x15; in the third, rsvd 7
    // adds 0x70 to the kept 0x85, giving 0xF5.
    const std::vector<interval_case> cases{
        {"20 keeps four bits", interval(20, 0, 0), 0x04},
        {"bools are numbers", object({{"rsvd", value(true)}, {"verbose_error_check", value(false)}}), 0x15},
        {"rsvd is written", object({{"rsvd", u(7)}}), 0xF5},
    };
    event_manager events;
    log_recorder log(events);
    settings_serializer<lin_settings> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes block = lin_example;
        EXPECT_TRUE(serializer.set(object({{"master_slave_interval_settings", c.written}}), block.data(), 10));
        bytes expected = lin_example;
        expected[7] = c.after;
        EXPECT_EQ(block, expected);
    }
    EXPECT_TRUE(log.entries.empty());
}

// One byte of the example to replace, and the field that then has no label.
struct lin_unnamed_case {
    std::size_t offset;
    std::uint8_t byte;
    const char* key;
    const char* message;
};

TEST(lin_settings, unnamed_numbers_read_as_na_and_the_rest_still_reads)
{
    // The example's rate is 0x4B00, so clearing byte 1 alone makes it 0.
    const std::vector<lin_unnamed_case> cases{
        {9, 0x04, "mode", "\nReading mode: \n  Invalid option: 4"},
        {1, 0x00, "baud_rate", "\nReading baud_rate: \n  Invalid option: 0"},
    };
    event_manager events;
    log_recorder log(events);
    settings_serializer<lin_settings> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        log.entries.clear();
        bytes block = lin_example;
        block[c.offset] = c.byte;
        const value tree = serializer.get(block.data(), 10);
        EXPECT_EQ(tree.at(c.key), value("N/A"));
        // All six keys are still there: an unnamed number is reported but, unlike a refused write,
        // does not stop the section.
        EXPECT_EQ(tree.get_object().size(), 6u);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, c.message);
    }
}

TEST(lin_settings, a_short_buffer_reads_the_fields_that_start_in_it)
{
    event_manager events;
    settings_serializer<lin_settings> serializer(&events);
    // Eight bytes end just before disable_master_resistor at byte 8, so that field and mode are
    // missing from the result altogether.
    EXPECT_EQ(keys_of(serializer.get(lin_example.data(), 8)),
              (std::set<std::string>{"baud_rate", "spbrg", "brgh", "master_slave_interval_settings"}));
}

TEST(lin_settings, inside_a_parent_the_record_reads_whole)
{
    event_manager events;
    settings_serializer<lin_parent> serializer(&events);
    bytes block{0x00, 0x00};
    block.insert(block.end(), lin_example.begin(), lin_example.end());
    // Of the 8 bytes, 6 belong to lin_1, which covers the baud rate and spbrg. As lin_1 itself
    // starts inside the block, it keeps all its keys, and those past the end read as zero: the
    // interval byte gives 0, 0, 0 instead of 0xA5, and mode 0 is "Sleep".
    EXPECT_EQ(serializer.get(block.data(), 8).at("lin_1"),
              object({{"baud_rate", "19200"},
                      {"spbrg", u(519)},
                      {"brgh", u(0)},
                      {"master_slave_interval_settings", interval(0, 0, 0)},
                      {"disable_master_resistor", value(false)},
                      {"mode", "Sleep"}}));
}

} // namespace
} // namespace zar::core

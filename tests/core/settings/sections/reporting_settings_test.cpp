/*
 * Checks a 16-byte section made of a packed flag word followed by five 16-bit intervals. Expected
 * flag trees are built from a list of names, so a test states just the flags that are on. The
 * write tests contrast two kinds of refusal: inside the flag word the remaining flags are still
 * written before the section fails, while a refused interval ends the write on the spot.
 */
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bits 12 to 31 of the flag word and bytes 14 and 15 belong to no key.
const layout_table reporting_layout{{{"flags", 0, 4},
                                     {"temperature_interval_ms", 4, 2},
                                     {"gps_interval_ms", 6, 2},
                                     {"serdes_interval_ms", 8, 2},
                                     {"io_interval_ms", 10, 2},
                                     {"fan_speed_interval_ms", 12, 2}},
                                    {{1, 0xF0}, {2, 0xFF}, {3, 0xFF}}};

// The names stand in bit order where the tests pin a bit: temp_enable is bit 0, pelk2_gps_enable_2
// is bit 3, and the last four are bits 8 to 11. Tests that want the full set pass the range up to
// flag_names + 12, so that count must follow the array's length.
const char* const flag_names[]{"temp_enable", "pelk2_gps_enable", "int_gps_enable",   "pelk2_gps_enable_2",
                               "misc1_din",   "misc2_din",        "misc1_pwmin",      "misc2_pwmin",
                               "ain1",        "serdes_enable",    "fan_speed_enable", "report_orientation_enable"};

// The twelve flags, those of `on` true.
value report_flags(std::vector<std::string> on)
{
    // Walks the known names and looks each one up in the list, so a misspelt name in the list is
    // ignored and its flag simply stays false.
    value::object_type members;
    for (const char* name : flag_names)
        members[name] = value(std::find(on.begin(), on.end(), name) != on.end());
    return object(std::move(members));
}

class reporting : public ::testing::Test {
protected:
    // A size below 16 makes the serializer treat the block as cut short, although the vector
    // behind it is longer.
    value get(const bytes& block, std::uint32_t size = 16) { return serializer.get(block.data(), size); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 16); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<tesk_reporting_settings> serializer{&events};
};

TEST(tesk_reporting_settings, conforms_to_its_layout)
{
    expect_layout_conforms<tesk_reporting_settings>(reporting_layout, readable_sample<tesk_reporting_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<tesk_reporting_settings>(&events).size(), 16u);
}

TEST_F(reporting, flags_and_intervals_read_from_their_bits_and_words)
{
    bytes block(16, 0);
    // 0x09 sets bits 0 and 3, and 0x0A in the next byte sets bits 9 and 11. The interval is
    // little-endian: 0xE8 0x03 is 0x03E8, or 1000.
    put(block, 0, {0x09, 0x0A, 0x00, 0x00, 0xE8, 0x03});
    const value tree = get(block);
    EXPECT_EQ(tree.at("flags"),
              report_flags({"temp_enable", "pelk2_gps_enable_2", "serdes_enable", "report_orientation_enable"}));
    EXPECT_EQ(tree.at("temperature_interval_ms"), u(1000));
    EXPECT_EQ(tree.at("fan_speed_interval_ms"), u(0));

    bytes cut(16, 0);
    // With 5 bytes the temperature interval starts inside the block but loses its high byte. That
    // byte counts as zero, so the value is 0x2C, or 44, and the 0x55 beyond the end is not used.
    // The intervals from byte 6 on are left out of the tree.
    put(cut, 0, {0x01, 0x00, 0x00, 0x00, 0x2C, 0x55});
    EXPECT_EQ(get(cut, 5), object({{"flags", report_flags({"temp_enable"})}, {"temperature_interval_ms", u(44)}}));
}

TEST_F(reporting, all_flags_and_intervals_write_their_bytes)
{
    bytes block(16, 0);
    value tree = object({{"flags", report_flags({flag_names, flag_names + 12})}});
    for (const char* interval : {"temperature_interval_ms", "gps_interval_ms", "serdes_interval_ms", "io_interval_ms",
                                 "fan_speed_interval_ms"})
        tree.get_object()[interval] = u(500);
    EXPECT_TRUE(set(tree, block));
    // Twelve set bits make 0x0FFF, stored as 0xFF 0x0F, and 500 is 0x01F4, stored as 0xF4 0x01.
    EXPECT_EQ(block, (bytes{0xFF, 0x0F, 0x00, 0x00, 0xF4, 0x01, 0xF4, 0x01, 0xF4, 0x01, 0xF4, 0x01, 0xF4, 0x01, 0, 0}));
}

TEST_F(reporting, each_flag_keeps_its_own_bit)
{
    value::object_type but_first = report_flags({flag_names, flag_names + 12}).get_object();
    // A key missing from the tree must leave its bit as it was, here 0, which is why byte 0 ends
    // as 0xFE.
    but_first.erase("temp_enable");
    bytes block(16, 0);
    put(block, 14, {0xAB, 0xCD});
    // Bits 12 to 15 start set, so byte 1 must end as 0xFF: these four kept, plus the four named
    // flags below them.
    block[1] = 0xF0;
    EXPECT_TRUE(set(object({{"flags", object(std::move(but_first))}}), block));
    EXPECT_EQ(slice(block, 0, 4), (bytes{0xFE, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(slice(block, 14, 16), (bytes{0xAB, 0xCD}));
}

// A refused flag keeps its bit and the others are written; the section then fails, so the
// intervals after the flags keep their bytes.
TEST_F(reporting, a_refused_flag_keeps_its_bit_and_fails_the_write)
{
    bytes block(16, 0);
    // serdes_enable starts set, so a kept bit can be told from one written as false. Byte 1 then
    // ends as 0x06, the old 0x02 plus 0x04 for fan_speed_enable.
    block[1] = 0x02;
    EXPECT_FALSE(set(object({{"flags", object({{"temp_enable", value(true)},
                                               {"serdes_enable", list({value(false)})},
                                               {"fan_speed_enable", value(true)}})},
                             {"temperature_interval_ms", u(7)}}),
                     block));
    EXPECT_EQ(slice(block, 0, 6), (bytes{0x01, 0x06, 0x00, 0x00, 0x00, 0x00}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting flags: \n  Writing serdes_enable: \n    Expected bool");
}

TEST_F(reporting, a_refused_interval_stops_the_write_there)
{
    bytes block(16, 0);
    EXPECT_FALSE(set(object({{"flags", report_flags({"ain1"})},
                             {"temperature_interval_ms", u(100)},
                             {"gps_interval_ms", "fast"},
                             {"serdes_interval_ms", u(300)}}),
                     block));
    // What came before the refusal stays written: ain1 as bit 8 and 100 as 0x64. The valid
    // serdes_interval_ms after it is not reached.
    EXPECT_EQ(block, (bytes{0x00, 0x01, 0, 0, 0x64, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting gps_interval_ms: \n  Expected unsigned integer");
}

} // namespace
} // namespace zar::core

/*
 * Checks how an 80-byte switch block converts to a value tree and back, and which messages are
 * logged on the way. One member table gives each field's offset and length and feeds the
 * compile-time, layout and short-block checks; the other tests spell out byte positions that have
 * to agree with it. Reads turn port bytes into labels or bools and writes turn them back, while a
 * harness keeps the log entries for comparison.
 */
#include "core/settings/sections/tesknorrel_switch_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The Tesk-Norrel's 18-port switch section on its own.
namespace zar::core {
namespace {

using test_support::repeated;
using namespace zar::test_support;
using namespace layout_checks;

// Name, offset and length in bytes, with no gap between rows: four arrays of 18 one-byte ports
// fill 0 to 71, six address bytes follow at 72, the flag sits at 78 and byte 79 completes the 80.
// Seven rows give six keys, because byte 79 has none.
constexpr std::array<documented_member, 7> norrel_switch_members{{
    {"phy_mode", 0, 18},
    {"phy_enable", 18, 18},
    {"phy_speed", 36, 18},
    {"legacy_mode", 54, 18},
    {"spoof_addr", 72, 6},
    {"spoof_enable", 78, 1},
    {"", 79, 1},
}};
// A struct whose fields disagree with the table stops the build here, before a test can run.
static_assert(field_list_matches<tesknorrel_switch_settings>(norrel_switch_members));

TEST(tesknorrel_switch_settings, conforms_to_its_layout)
{
    expect_layout_conforms<tesknorrel_switch_settings>(
        documented_layout<tesknorrel_switch_settings>(norrel_switch_members),
        readable_sample<tesknorrel_switch_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<tesknorrel_switch_settings>(&events).size(), 80u);
}

TEST(tesknorrel_switch_settings, zero_bytes_read_the_first_label_of_every_port)
{
    harness<tesknorrel_switch_settings> h;
    EXPECT_EQ(h.get(bytes(80, 0)), object({{"phy_mode", repeated("Auto", 18)},
                                           {"phy_enable", repeated(value(false), 18)},
                                           {"phy_speed", repeated("100Mbps", 18)},
                                           {"legacy_mode", repeated("IEEE", 18)},
                                           {"spoof_addr", "00:00:00:00:00:00"},
                                           {"spoof_enable", value(false)}}));
    EXPECT_TRUE(h.log.entries.empty());
}

TEST(tesknorrel_switch_settings, a_short_block_reads_the_arrays_that_start_inside_it)
{
    // Pairs are block length and number of keys; a field counts once its first byte is inside.
    // Length 73 reaches spoof_addr at 72 but not spoof_enable at 78, giving 5, and length 40
    // reaches phy_speed at 36 but not legacy_mode at 54, giving 3.
    expect_keys_by_length<tesknorrel_switch_settings>(norrel_switch_members,
                                                      {{80, 6}, {73, 5}, {40, 3}, {1, 1}, {0, 0}});
    harness<tesknorrel_switch_settings> h;
    bytes block(40, 0x01);
    // phy_speed starts at 36, so 40 bytes hold ports 0 to 3. Port 3 reads 0x01 as 1000Mbps, while
    // the list still has 18 items.
    const value speeds = h.get(block, 40).at("phy_speed");
    EXPECT_EQ(speeds.get_array()[3], value("1000Mbps"));
    EXPECT_EQ(speeds.get_array()[4], value("100Mbps")); // from the zero fill
    EXPECT_EQ(speeds.get_array()[17], value("100Mbps"));
}

// Each array holds its ports one byte apart, port 0 first.
TEST(tesknorrel_switch_settings, ports_read_and_write_at_their_bytes)
{
    const auto port_17 = [](const value& last) {
        value::array_type items(17, value("Auto"));
        items.push_back(last);
        return list(std::move(items));
    };
    // Each probe gives a field, a byte offset, the bytes there and the value they stand for. Byte
    // 17 is the last port of phy_mode, so the 17 ports before it stay Auto; address bytes keep
    // their order and read as lower-case hex.
    expect_probes<tesknorrel_switch_settings>({
        {"phy_mode", 17, {0x02}, port_17("Slave")},
        {"spoof_addr", 72, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF}, "02:00:5a:0a:b0:ff"},
        {"spoof_enable", 78, {0x01}, value(true)},
    });
    harness<tesknorrel_switch_settings> h;
    bytes block(80, 0);
    value::array_type speeds(18, value("100Mbps"));
    speeds[6] = "10000Mbps";
    speeds[7] = "Auto";
    EXPECT_TRUE(h.set(object({{"phy_speed", list(speeds)}}), block));
    // Ports 6 and 7 lie at 36 + 6 = 42 and 43, and the end of the slice is exclusive.
    EXPECT_EQ(slice(block, 42, 44), (bytes{0x02, 0x03}));
    EXPECT_EQ(h.get(block).at("phy_speed"), list(speeds));
}

TEST(tesknorrel_switch_settings, a_speed_without_a_label_reads_na_and_is_kept)
{
    // Byte positions are array start plus port: 36 + 3 = 39 for phy_speed and 54 + 17 = 71 for
    // legacy_mode.
    expect_unnamed_kept<tesknorrel_switch_settings>({
        {"phy_speed", {"3"}, 39, {0x07}, "\nReading phy_speed: \n  Reading array index 3: \n    Invalid option: 7"},
        {"legacy_mode",
         {"17"},
         71,
         {0x02},
         "\nReading legacy_mode: \n  Reading array index 17: \n    Invalid option: 2"},
    });
}

// A list of another length is left with a warning and the write goes on; anything else wrong fails.
TEST(tesknorrel_switch_settings, a_list_of_another_length_is_left_and_the_write_goes_on)
{
    for (const std::size_t length : {17u, 19u}) {
        SCOPED_TRACE(length);
        harness<tesknorrel_switch_settings> h;
        bytes block = patterned_block(80);
        const bytes before = block;
        EXPECT_TRUE(h.set(object({{"phy_speed", repeated("Auto", length)}, {"spoof_enable", value(true)}}), block));
        bytes expected = before;
        // spoof_enable comes after phy_speed in the block, so its new byte shows that the write
        // went past the skipped list.
        expected[78] = 0x01;
        EXPECT_EQ(block, expected);
        ASSERT_EQ(h.log.entries.size(), 1u);
        EXPECT_EQ(h.log.entries[0].first, "\nWriting phy_speed: \n  Expected array of 18 elements, got " +
                                              std::to_string(length) + ": left unchanged");
        EXPECT_EQ(h.log.entries[0].second, event_level::warning);
    }
}

TEST(tesknorrel_switch_settings, values_convert_per_element)
{
    value::array_type modes(18, value("Master"));
    // Ports 0 to 2 are written before this one fails, and there is no rollback: bytes 0 to 2
    // become 0x01 while bytes 3 to 17 keep their 0x02.
    modes[3] = "Primary";
    value::array_type speeds(18, value("1000Mbps"));
    // 2 is the byte stored for 10000Mbps, yet a write takes the label and not the number, so port
    // 0 already fails.
    speeds[0] = u(2);
    expect_writes<tesknorrel_switch_settings>({
        {"a mode that is no label", object({{"phy_mode", list(modes)}, {"spoof_enable", value(true)}}), 0,
         bytes(18, 0x02),
         bytes{0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02,
               0x02},
         "\nWriting phy_mode: \n  Writing array index 3: \n    Invalid option: Primary"},
        {"a speed by its number",
         object({{"phy_speed", list(speeds)}}),
         36,
         {},
         {},
         "\nWriting phy_speed: \n  Writing array index 0: \n    Invalid option: 2"},
        {"one enable instead of a list",
         object({{"phy_enable", value(true)}, {"spoof_enable", value(true)}}),
         0,
         {},
         {},
         "\nWriting phy_enable: \n  Expected array of 18 elements"},
        {"an enable given text",
         object({{"phy_enable", repeated("on", 18)}}),
         0,
         {},
         {},
         "\nWriting phy_enable: \n  Writing array index 0: \n    Expected bool"},
        {"a malformed spoofing address",
         object({{"spoof_addr", "02-00-5a-0a-b0-ff"}, {"spoof_enable", value(true)}}),
         72,
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66},
         "\nWriting spoof_addr: \n  Invalid MAC address: 02-00-5a-0a-b0-ff"},
        {"a spoofing switch given text",
         object({{"spoof_enable", "yes"}}),
         0,
         {},
         {},
         "\nWriting spoof_enable: \n  Expected bool"},
    });
}

} // namespace
} // namespace zar::core

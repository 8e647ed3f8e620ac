/*
 * Checks three sections, for the camera, poc and generator settings, each through its own
 * serializer on one shared event manager. Sample blocks with filled gaps are read into trees,
 * changed and written back, and the bytes are compared afterwards, including those that belong to
 * no key. A refusal in a plain field stops its section, so the tests look for earlier fields
 * written and later ones kept. Because the log is shared, loops that expect a message clear it
 * before each case.
 */
#include "core/settings/sections/serdes_settings.hpp"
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

// Bit 3 and bits 6 to 31 of the flags, byte 5 and bytes 13 to 31 belong to no key.
const layout_table camera_layout{{{"flags", 0, 4},
                                  {"mode", 4, 1},
                                  {"bit_pos", 6, 1},
                                  {"video_format", 7, 1},
                                  {"width", 8, 2},
                                  {"height", 10, 2},
                                  {"frame_skip", 12, 1}},
                                 {{0, 0xC8}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}}};
// Bytes 1 to 6 belong to no key; poc_sample fills them with distinct values.
const layout_table poc_layout{{{"mode", 0, 1}, {"voltage", 7, 1}, {"check_sum", 8, 2}}};
// Bytes 1 and 2 and everything from byte 8 to the end of the 32-byte section belong to no key.
const layout_table generator_layout{
    {{"enable_pattern_generator", 0, 1}, {"mod_id", 3, 1}, {"tx_speed_mbps", 4, 2}, {"rx_speed_mbps", 6, 2}}};

// Enabled with RTSP and port 2, Splitter, 1920x1080, every third frame skipped.
const bytes camera_sample{0x23, 0x5A, 0x6B, 0x7C, 0x01, 0xEE, 0x0C, 0x1E, 0x80, 0x07, 0x38,
                          0x04, 0x03, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
                          0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};
// Serializer mode, 12 V, check sum 0xBEEF.
const bytes poc_sample{0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x0C, 0xEF, 0xBE};
// On, module 7, 1000 Mbit/s out and 2000 Mbit/s in.
bytes generator_sample()
{
    // The pattern fills the bytes between and after the keys; the two puts then overwrite just the
    // bytes that have one.
    bytes block = patterned_block(32);
    put(block, 0, {0x01});
    // Starts at mod_id and runs on into both speeds, low byte first: 0x03E8 is 1000 and 0x07D0 is
    // 2000.
    put(block, 3, {0x07, 0xE8, 0x03, 0xD0, 0x07});
    return block;
}

// The arguments go from the lowest bit up, for bits 0, 1, 2, 4 and 5; the jump from 2 to 4 is the
// unnamed bit.
value camera_flags(bool enabled, bool rtsp, bool detect, bool port_1, bool port_2)
{
    return object({{"enabled", value(enabled)},
                   {"rtsp_stream_enabled", value(rtsp)},
                   {"auto_detect_resolution", value(detect)},
                   {"tx_port_1", value(port_1)},
                   {"tx_port_2", value(port_2)}});
}

class serdes_sections : public ::testing::Test {
protected:
    // Has to come before the recorder and the three serializers, which take it while they are
    // being constructed.
    event_manager events;
    log_recorder log{events};
    settings_serializer<serdes_camera_settings> camera{&events};
    settings_serializer<serdes_poc_settings> poc{&events};
    settings_serializer<serdes_gen_settings> generator{&events};
};

TEST(serdes_settings, sections_conform_to_their_layouts)
{
    expect_layout_conforms<serdes_camera_settings>(camera_layout, camera_sample);
    expect_layout_conforms<serdes_camera_settings>(camera_layout, readable_sample<serdes_camera_settings>());
    expect_layout_conforms<serdes_poc_settings>(poc_layout, poc_sample);
    expect_layout_conforms<serdes_gen_settings>(generator_layout, generator_sample());
    event_manager events;
    EXPECT_EQ(settings_serializer<serdes_camera_settings>(&events).size(), 32u);
    EXPECT_EQ(settings_serializer<serdes_poc_settings>(&events).size(), 10u);
    EXPECT_EQ(settings_serializer<serdes_gen_settings>(&events).size(), 32u);
    EXPECT_EQ(settings_serializer<decltype(serdes_camera_settings::flags)>(&events).size(), 6u);
}

TEST_F(serdes_sections, samples_read_as_numbers_and_labels)
{
    // The flag byte 0x23 is bits 0, 1 and 5, hence enabled, RTSP and port 2. The words are
    // little-endian, so 0x80 0x07 is 0x0780, or 1920, and 0x38 0x04 is 0x0438, or 1080.
    EXPECT_EQ(camera.get(camera_sample.data(), 32), object({{"flags", camera_flags(true, true, false, false, true)},
                                                            {"mode", "Splitter"},
                                                            {"bit_pos", u(12)},
                                                            {"video_format", u(30)},
                                                            {"width", u(1920)},
                                                            {"height", u(1080)},
                                                            {"frame_skip", u(3)}}));
    EXPECT_EQ(poc.get(poc_sample.data(), 10),
              object({{"mode", "Serializer"}, {"voltage", u(12)}, {"check_sum", u(0xBEEF)}}));
    EXPECT_EQ(generator.get(generator_sample().data(), 32), object({{"enable_pattern_generator", value(true)},
                                                                    {"mod_id", u(7)},
                                                                    {"tx_speed_mbps", u(1000)},
                                                                    {"rx_speed_mbps", u(2000)}}));
    // Zero is a named mode in both sections, so these reads log nothing, as the check at the end
    // confirms.
    const bytes zeros(32, 0);
    EXPECT_EQ(camera.get(zeros.data(), 32).at("mode"), value("Tap/Repeater"));
    EXPECT_EQ(poc.get(zeros.data(), 10).at("mode"), value("Disabled"));
    EXPECT_TRUE(log.entries.empty());
}

struct serdes_flags_case {
    const char* what;
    std::uint8_t before;
    value written;
    std::uint8_t after;
};

// Bit 3 sits between the flags and belongs to none of them, as do bits 6 and 7.
TEST_F(serdes_sections, camera_flags_skip_bit_3_and_keep_the_unnamed_bits)
{
    // 0x37 is the five named bits together, 0x08 is bit 3 alone, and 0xC0 with three 0xFF bytes
    // covers the unnamed bits above them. The temporary block lives until the end of the full
    // expression, so its data pointer holds for the call.
    EXPECT_EQ(camera.get(bytes{0x37, 0, 0, 0, 0, 0, 0, 0}.data(), 8).at("flags"),
              camera_flags(true, true, true, true, true));
    EXPECT_EQ(camera.get(bytes{0x08, 0, 0, 0, 0, 0, 0, 0}.data(), 8).at("flags"),
              camera_flags(false, false, false, false, false));
    EXPECT_EQ(camera.get(bytes{0xC0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}.data(), 8).at("flags"),
              camera_flags(false, false, false, false, false));

    // Clearing the named bits, 0x37, from 0xFF leaves 0xC8, and setting them over zero gives 0x37.
    // In the RTSP case the tree has no enabled key, so bit 0 stays as found and 0x01 becomes 0x03.
    const std::vector<serdes_flags_case> cases{
        {"port 1 alone", 0x00, object({{"tx_port_1", value(true)}}), 0x10},
        {"all false over all set", 0xFF, camera_flags(false, false, false, false, false), 0xC8},
        {"all true over none", 0x00, camera_flags(true, true, true, true, true), 0x37},
        {"RTSP without enabled", 0x01, object({{"rtsp_stream_enabled", value(true)}}), 0x03},
    };
    for (const auto& [what, before, written, after] : cases) {
        SCOPED_TRACE(what);
        bytes block = camera_sample;
        // Bytes 1 to 3 hold no named flag, so their mixed bits must come through the write
        // unchanged.
        put(block, 0, {before, 0xA5, 0x5A, 0xA5});
        bytes expected = block;
        expected[0] = after;
        EXPECT_TRUE(camera.set(object({{"flags", written}}), block.data(), 32));
        EXPECT_EQ(block, expected);
    }
    EXPECT_TRUE(log.entries.empty());
}

struct unnamed_mode_case {
    // Points to a serializer owned by the fixture. The common interface lets one loop drive
    // sections of different types.
    isettings_serializer* section;
    bytes sample;
    // Where the mode byte sits: 4 in the camera section, 0 in the poc section.
    std::size_t offset;
    std::uint8_t stored;
    const char* message;
};

TEST_F(serdes_sections, unnamed_modes_read_na_and_write_back_unchanged)
{
    const std::vector<unnamed_mode_case> cases{
        {&camera, camera_sample, 4, 0x03, "\nReading mode: \n  Invalid option: 3"},
        {&poc, poc_sample, 0, 0xFF, "\nReading mode: \n  Invalid option: 255"},
    };
    for (const auto& [section, sample, offset, stored, message] : cases) {
        SCOPED_TRACE(message);
        log.entries.clear();
        bytes block = sample;
        block[offset] = stored;
        const auto size = static_cast<std::uint32_t>(block.size());
        const value tree = section->get(block.data(), size);
        EXPECT_EQ(tree.at("mode"), value("N/A"));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
        // Taken after the unnamed mode was stored, so the comparison proves that writing N/A keeps
        // that very byte and that the other fields write back the same bytes.
        const bytes before = block;
        EXPECT_TRUE(section->set(tree, block.data(), size));
        EXPECT_EQ(block, before);
    }
}

struct camera_write_case {
    const char* what;
    value tree;
    bytes after; // bytes 4 to 7 after writing over the sample
    const char* message;
};

// A label is matched exactly; a number is looked up as its text, so 1 is no label. The members
// after a refused mode keep their bytes.
TEST_F(serdes_sections, camera_mode_takes_only_its_labels)
{
    // Custom stores 2. N/A is accepted too, but keeps the stored 1 and lets bit_pos go on to 5.
    // The refused cases leave bit_pos at 0x0C. A list can't be turned into text at all, so it
    // fails with a different message from an unknown label.
    const std::vector<camera_write_case> cases{
        {"Custom", object({{"mode", "Custom"}, {"bit_pos", u(5)}}), {0x02, 0xEE, 0x05, 0x1E}, ""},
        {"N/A", object({{"mode", "N/A"}, {"bit_pos", u(5)}}), {0x01, 0xEE, 0x05, 0x1E}, ""},
        {"lower case",
         object({{"mode", "splitter"}, {"bit_pos", u(5)}}),
         {0x01, 0xEE, 0x0C, 0x1E},
         "\nWriting mode: \n  Invalid option: splitter"},
        {"a number",
         object({{"mode", u(1)}, {"bit_pos", u(5)}}),
         {0x01, 0xEE, 0x0C, 0x1E},
         "\nWriting mode: \n  Invalid option: 1"},
        {"a list",
         object({{"mode", list({})}, {"bit_pos", u(5)}}),
         {0x01, 0xEE, 0x0C, 0x1E},
         "\nWriting mode: \n  Expected string"},
    };
    for (const auto& [what, tree, after, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block = camera_sample;
        // A message in the table stands for a refusal, so it decides the expected result and the
        // number of log entries.
        const bool refused = std::string(message).size() > 0;
        EXPECT_EQ(camera.set(tree, block.data(), 32), !refused);
        bytes expected = camera_sample;
        // Replaces bytes 4 to 7 of the sample; the comparison then covers the full 32 bytes, so a
        // stray write elsewhere would show.
        put(expected, 4, after);
        EXPECT_EQ(block, expected);
        ASSERT_EQ(log.entries.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

// The check sum is the device's: carried as read, written as given, never worked out.
TEST_F(serdes_sections, check_sum_is_carried_as_a_plain_number)
{
    value tree = poc.get(poc_sample.data(), 10);
    // Changing another field while leaving the check sum alone would expose any recalculation: the
    // bytes must still be 0xEF 0xBE.
    tree.at("voltage") = u(5);
    bytes block(10, 0);
    EXPECT_TRUE(poc.set(tree, block.data(), 10));
    // Bytes 1 to 6 stay 0 from the fresh block, since the values poc_sample holds there are not
    // part of the tree.
    EXPECT_EQ(block, (bytes{0x02, 0, 0, 0, 0, 0, 0, 0x05, 0xEF, 0xBE}));

    // Works on the block left by the write above. The voltage comes first and becomes 9; the text
    // is refused even though it spells the hex digits, so the check sum already in the block
    // stays.
    EXPECT_FALSE(poc.set(object({{"voltage", u(9)}, {"check_sum", "BEEF"}}), block.data(), 10));
    EXPECT_EQ(block[7], 0x09);
    EXPECT_EQ(slice(block, 8, 10), (bytes{0xEF, 0xBE}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting check_sum: \n  Expected unsigned integer");
}

TEST_F(serdes_sections, a_refused_generator_number_stops_the_section)
{
    bytes block = generator_sample();
    const bytes before = block;
    EXPECT_FALSE(generator.set(object({{"enable_pattern_generator", value(false)},
                                       {"mod_id", s(-1)},
                                       {"tx_speed_mbps", u(10)},
                                       {"rx_speed_mbps", u(20)}}),
                               block.data(), 32));
    bytes expected = before;
    // enable_pattern_generator is written before mod_id is refused. The module number and both
    // speeds keep the sample's 7, 1000 and 2000.
    expected[0] = 0x00;
    EXPECT_EQ(block, expected);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting mod_id: \n  Expected unsigned integer");
}

TEST_F(serdes_sections, a_short_camera_section_leaves_out_what_starts_past_it)
{
    // video_format starts at byte 7, the last one inside, while width starts at byte 8, the first
    // one outside.
    const value tree = camera.get(camera_sample.data(), 8);
    EXPECT_EQ(keys_of(tree), (std::set<std::string>{"flags", "mode", "bit_pos", "video_format"}));
}

} // namespace
} // namespace zar::core

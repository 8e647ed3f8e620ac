/*
 * Checks how three CAN records and the timing block they share turn from raw bytes into value
 * trees and back. Layout tables state where each key sits, two sample blocks supply the bytes, and
 * small builders make the expected trees. `get` must yield the right labels and numbers, and `set`
 * must touch just the bytes and bits its tree names. Where messages matter, a `log_recorder`
 * listens on the same `event_manager` as the serializer, so result, block and log can be checked
 * together.
 */
#include "core/settings/sections/can_settings.hpp"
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

#pragma pack(push, 2)

// A parent with a field after its CAN records, to see where a failing record stops the write.
struct can_parent {
    lsftcan_settings lsftcan_1;
    dwcan_settings dwcan_1;
    std::uint16_t after;
};
// 36 is 12 + 22 + 2 bytes: `lsftcan_1` starts at 0, `dwcan_1` at 12 and `after` at 34. The parent
// test below relies on these offsets, so a moved or added field must change them there too.
ZAR_SETTINGS_FIELDS(can_parent, 36, (lsftcan_1)(dwcan_1)(after));

#pragma pack(pop)

namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

const layout_table tq_timing_layout{
    {{"segment_1", 0, 1}, {"segment_2", 1, 1}, {"prop", 2, 1}, {"sync", 3, 1}, {"brp_1", 4, 2}}};

// Bytes 0 to 9, common to the three records. It must stay above the tables built by `with_head`,
// which copies it during their initialization: objects at namespace scope in one file are
// initialized in order of definition.
const std::vector<layout_key> can_head{{"mode", 0, 1},
                                       {"timing_mode", 1, 1},
                                       {"baud_rate", 2, 1},
                                       {"transceiver_mode", 3, 1},
                                       {"tq_timing", 4, 6, &tq_timing_layout}};

// Offsets in `rest` count from the start of the record, not from the end of the head, so they
// begin at 10.
std::vector<layout_key> with_head(std::vector<layout_key> rest)
{
    std::vector<layout_key> keys = can_head;
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

// Bit 4 of the flags byte belongs to no member.
const layout_table lsftcan_layout{with_head({{"auto_baud", 10, 1}, {"flags", 11, 1}}), {{11, 0x10}}};

const layout_table dwcan_layout{with_head({{"auto_baud", 10, 1},
                                           {"flags", 11, 1},
                                           {"fd_mode", 12, 1},
                                           {"fd_baud_rate", 13, 1},
                                           {"fd_tq_timing", 14, 6, &tq_timing_layout},
                                           {"tdc", 20, 1}}),
                                {{11, 0x10}}};

// `auto_switch` fills bytes 10 and 11, which pushes `auto_baud` to 12; the other two records have
// it at 10. Byte 13 has no key.
const layout_table swcan_layout{with_head({{"auto_switch", 10, 2}, {"auto_baud", 12, 1}})};

// Listen Only, TQ Timing, 500000, transceiver 0x5A, a timing, auto_baud 0x77, flags 0xE5,
// Enabled BRS, 4000000, a second timing, tdc 0x0F, reserved 0xC3.
const bytes dwcan_sample{0x03, 0x01, 0x08, 0x5A, 0x0D, 0x04, 0x02, 0x01, 0x2A, 0x01, 0x77,
                         0xE5, 0x02, 0x0D, 0x07, 0x03, 0x01, 0x01, 0x03, 0x00, 0x0F, 0xC3};

// Normal, Baud Rate, 666667, High Speed, a timing, With Resistor, auto_baud 0x42, reserved 0x99.
const bytes swcan_sample{0x00, 0x00, 0x0B, 0x04, 0x10, 0x05, 0x01, 0x01, 0x00, 0x02, 0x02, 0x00, 0x42, 0x99};

value timing(std::uint64_t seg1, std::uint64_t seg2, std::uint64_t prop, std::uint64_t sync, std::uint64_t brp)
{
    return object(
        {{"segment_1", u(seg1)}, {"segment_2", u(seg2)}, {"prop", u(prop)}, {"sync", u(sync)}, {"brp_1", u(brp)}});
}

// The delay is held in bits 0 to 3, the retransmission flag in bit 5 and the clock in bits 6 and
// 7. So 0xE5, or 1110 0101, is delay 5, flag set, clock 3.
value can_flags_tree(std::uint64_t delay, bool no_retransmission, std::uint64_t clock)
{
    return object({{"inner_frame_delay25us", u(delay)},
                   {"disable_retransmission", value(no_retransmission)},
                   {"can_clk", u(clock)}});
}

TEST(can_settings, conform_to_their_layouts)
{
    expect_layout_conforms<can_tq_timing>(tq_timing_layout, bytes(dwcan_sample.begin() + 4, dwcan_sample.begin() + 10));
    expect_layout_conforms<dwcan_settings>(dwcan_layout, dwcan_sample);
    // The two layouts agree up to byte 11, so the first 12 bytes of the longer sample form a whole
    // lsftcan record.
    expect_layout_conforms<lsftcan_settings>(lsftcan_layout, bytes(dwcan_sample.begin(), dwcan_sample.begin() + 12));
    expect_layout_conforms<swcan_settings>(swcan_layout, swcan_sample);
}

TEST(can_settings, serializers_report_their_sizes)
{
    event_manager events;
    EXPECT_EQ(settings_serializer<dwcan_settings>(&events).size(), 22u);
    EXPECT_EQ(settings_serializer<lsftcan_settings>(&events).size(), 12u);
    EXPECT_EQ(settings_serializer<swcan_settings>(&events).size(), 14u);
    EXPECT_EQ(settings_serializer<can_tq_timing>(&events).size(), 6u);
    using dwcan_flags = decltype(dwcan_settings::flags);
    using lsftcan_flags = decltype(lsftcan_settings::flags);
    // For a flags type the size is not its width in the block: both fill one byte at offset 11,
    // yet report 4.
    EXPECT_EQ(settings_serializer<dwcan_flags>(&events).size(), 4u);
    EXPECT_EQ(settings_serializer<lsftcan_flags>(&events).size(), 4u);
}

// Two-byte numbers are little-endian: 2A 01 at offset 8 is 0x012A, or 298. The reserved 0xC3 in
// byte 21 appears nowhere in the tree.
TEST(dwcan_settings, the_sample_reads_as_its_labels_and_numbers)
{
    event_manager events;
    settings_serializer<dwcan_settings> serializer(&events);
    EXPECT_EQ(serializer.get(dwcan_sample.data(), 22), object({{"mode", "Listen Only"},
                                                               {"timing_mode", "TQ Timing"},
                                                               {"baud_rate", "500000"},
                                                               {"transceiver_mode", u(0x5A)},
                                                               {"tq_timing", timing(13, 4, 2, 1, 298)},
                                                               {"auto_baud", u(0x77)},
                                                               {"flags", can_flags_tree(5, true, 3)},
                                                               {"fd_mode", "Enabled BRS"},
                                                               {"fd_baud_rate", "4000000"},
                                                               {"fd_tq_timing", timing(7, 3, 1, 1, 3)},
                                                               {"tdc", u(0x0F)}}));
}

// Zero has a label in the other named settings but not in `fd_baud_rate`, so that key alone reads
// as N/A and is reported as an error.
TEST(dwcan_settings, zeros_read_with_fd_baud_rate_unnamed_and_write_back)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<dwcan_settings> serializer(&events);
    bytes block(22, 0);
    const value tree = serializer.get(block.data(), 22);
    EXPECT_EQ(tree, object({{"mode", "Normal"},
                            {"timing_mode", "Baud Rate"},
                            {"baud_rate", "20000"},
                            {"transceiver_mode", u(0)},
                            {"tq_timing", timing(0, 0, 0, 0, 0)},
                            {"auto_baud", u(0)},
                            {"flags", can_flags_tree(0, false, 0)},
                            {"fd_mode", "None"},
                            {"fd_baud_rate", "N/A"},
                            {"fd_tq_timing", timing(0, 0, 0, 0, 0)},
                            {"tdc", u(0)}}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading fd_baud_rate: \n  Invalid option: 0");
    EXPECT_EQ(log.entries[0].second, event_level::error);

    // Writing N/A back must succeed, keep the stored 0 and log nothing more; otherwise a tree that
    // was just read could not be written again.
    EXPECT_TRUE(serializer.set(tree, block.data(), 22));
    EXPECT_EQ(block, bytes(22, 0));
    EXPECT_EQ(log.entries.size(), 1u);
}

// `before` and `after` are the flags byte at offset 11 of an otherwise zero block.
struct can_flags_case {
    const char* name;
    std::uint8_t before;
    value written;
    std::uint8_t after;
};

TEST(dwcan_settings, flags_keep_bit_4_and_narrow_their_numbers)
{
    // In the first case 3 fills the low bits, true adds 0x20 and clock 2 adds 0x80, giving 0xA3;
    // the 0x10 already there makes it 0xB3. Numbers that are too wide are cut, not refused: 20 is
    // 0x14, which leaves 4.
    const std::vector<can_flags_case> cases{
        {"all members into 0x10", 0x10, can_flags_tree(3, true, 2), 0xB3},
        {"clock 5 keeps its low two bits", 0x00, object({{"can_clk", u(5)}}), 0x40},
        {"delay 20 keeps its low four bits", 0x00, object({{"inner_frame_delay25us", u(20)}}), 0x04},
        {"zeros leave bit 4", 0xFF, can_flags_tree(0, false, 0), 0x10},
    };
    event_manager events;
    log_recorder log(events);
    settings_serializer<dwcan_settings> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes block(22, 0);
        block[11] = c.before;
        EXPECT_TRUE(serializer.set(object({{"flags", c.written}}), block.data(), 22));
        bytes expected(22, 0);
        expected[11] = c.after;
        EXPECT_EQ(block, expected);
    }
    EXPECT_TRUE(log.entries.empty());

    // Bit 4 is set here too, yet the tree has nothing to show for it.
    bytes all_set(22, 0);
    all_set[11] = 0xFF;
    EXPECT_EQ(serializer.get(all_set.data(), 22).at("flags"), can_flags_tree(15, true, 3));
}

struct auto_switch_case {
    std::uint8_t low;
    std::uint8_t high;
    const char* label;
    std::vector<std::string> messages;
};

TEST(swcan_settings, auto_switch_is_a_two_byte_setting)
{
    // The last case needs both bytes to make 256. A read of the low byte alone would see 0 and
    // could not name 256 in its message.
    const std::vector<auto_switch_case> cases{
        {0x02, 0x00, "With Resistor", {}},
        {0x03, 0x00, "Disabled Resistor Enabled", {}},
        {0x00, 0x01, "N/A", {"\nReading auto_switch: \n  Invalid option: 256"}},
    };
    event_manager events;
    log_recorder log(events);
    settings_serializer<swcan_settings> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One recorder serves all the cases, so entries from the case before must go first.
        log.entries.clear();
        bytes block(14, 0);
        block[10] = c.low;
        block[11] = c.high;
        EXPECT_EQ(serializer.get(block.data(), 14).at("auto_switch"), value(c.label));
        std::vector<std::string> messages;
        for (const auto& [text, level] : log.entries)
            messages.push_back(text);
        EXPECT_EQ(messages, c.messages);
    }

    // The high byte starts at 1 so that a one-byte write would show: it would leave 01 01, or 257,
    // instead of 1.
    bytes block = swcan_sample;
    block[10] = 0x00;
    block[11] = 0x01;
    EXPECT_TRUE(serializer.set(object({{"auto_switch", "No Resistor"}}), block.data(), 14));
    bytes expected = swcan_sample;
    expected[10] = 0x01;
    expected[11] = 0x00;
    EXPECT_EQ(block, expected);
}

TEST(can_settings, a_transceiver_label_fits_swcan_only)
{
    event_manager events;
    settings_serializer<swcan_settings> swcan(&events);
    bytes block = swcan_sample;
    EXPECT_TRUE(swcan.set(object({{"transceiver_mode", "Auto"}}), block.data(), 14));
    EXPECT_EQ(block[3], 0x00);

    log_recorder log(events);
    settings_serializer<can_parent> parent(&events);
    bytes original(36, 0);
    std::copy(dwcan_sample.begin(), dwcan_sample.begin() + 12, original.begin());
    std::copy(dwcan_sample.begin(), dwcan_sample.end(), original.begin() + 12);
    // Stores 0x1234 in `after`. The new value 0x5678 differs in both bytes, so a write that got
    // that far would be seen.
    original[34] = 0x34;
    original[35] = 0x12;
    const value tree = parent.get(original.data(), 36);

    // The changes lie before, at and after the refused field. `dwcan_1` takes a number for
    // `transceiver_mode`, so the label stops the write there; `tq_timing` and `tdc` in the same
    // record and `after` in the parent must keep their bytes.
    value changed = tree;
    changed.at("lsftcan_1").at("auto_baud") = u(0x01);
    changed.at("dwcan_1").at("transceiver_mode") = "Auto";
    changed.at("dwcan_1").at("tq_timing").at("brp_1") = u(7);
    changed.at("dwcan_1").at("tdc") = u(0x01);
    changed.at("after") = u(0x5678);
    bytes written = original;
    EXPECT_FALSE(parent.set(changed, written.data(), 36));
    // A failed write is not rolled back: the change already made in `lsftcan_1` stays.
    bytes expected = original;
    expected[10] = 0x01; // lsftcan_1 comes before the failing record
    EXPECT_EQ(written, expected);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting dwcan_1: \n  Writing transceiver_mode: \n    Expected unsigned integer");
}

// `fd_mode`, `fd_baud_rate`, `fd_tq_timing` and `tdc` have no place in an lsftcan record and are
// skipped without a message. The zeroed block can match the sample exactly because its flags,
// 0xE5, have bit 4 clear, the one bit that `set` does not write.
TEST(lsftcan_settings, ignores_the_keys_of_a_dwcan_record)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<dwcan_settings> dwcan(&events);
    settings_serializer<lsftcan_settings> lsftcan(&events);
    bytes block(12, 0);
    EXPECT_TRUE(lsftcan.set(dwcan.get(dwcan_sample.data(), 22), block.data(), 12));
    EXPECT_EQ(block, bytes(dwcan_sample.begin(), dwcan_sample.begin() + 12));
    EXPECT_TRUE(log.entries.empty());
}

} // namespace
} // namespace zar::core

/*
 * Exercises two sections, the 20-byte ae_general_settings and the 16-byte ae_settings, each
 * through a fixture with its own serializer and log recorder. Both hold packs, in which several
 * members share a byte or a word. The tests pin down a difference between the two levels: a
 * refused member of a pack is reported and its neighbours are still written, but the section then
 * stops, so the fields after the pack keep their bytes.
 */
#include "core/settings/sections/ae_general_settings.hpp"
#include "core/settings/sections/ae_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bytes 2 and 3 and bits 4 to 31 of the flag word belong to no key.
const layout_table general_layout{{{"mode", 0, 1},
                                   {"t_flags", 1, 1},
                                   {"tap_pair_0", 4, 2},
                                   {"tap_pair_1", 6, 2},
                                   {"tap_pair_2", 8, 2},
                                   {"tap_pair_3", 10, 2},
                                   {"tap_pair_4", 12, 2},
                                   {"tap_pair_5", 14, 2},
                                   {"flags", 16, 4}},
                                  {{16, 0xF0}, {17, 0xFF}, {18, 0xFF}, {19, 0xFF}}};

// Bits 14 and 15 of the flags belong to no key.
const layout_table ae_port_layout{
    {{"mode", 0, 1}, {"preemption_en", 1, 1}, {"original_addr", 2, 6}, {"spoof_addr", 8, 6}, {"flags", 14, 2}},
    {{15, 0xC0}}};

TEST(ae_settings, conform_to_their_layouts)
{
    expect_layout_conforms<ae_general_settings>(general_layout, readable_sample<ae_general_settings>());
    expect_layout_conforms<ae_settings>(ae_port_layout, readable_sample<ae_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<ae_general_settings>(&events).size(), 20u);
    EXPECT_EQ(settings_serializer<ae_settings>(&events).size(), 16u);
}

TEST(ae_settings, spoofing_direction_offers_source_first)
{
    // The order of the labels is not the order of the stored values: Source comes first here,
    // while a zero bit reads as Dest in the port tests below.
    EXPECT_EQ(options_of<ae_spoofing_direction>().labels(), (std::vector<std::string>{"Source", "Dest"}));
}

class ae_general : public ::testing::Test {
protected:
    value get(const bytes& block, std::uint32_t size = 20) { return serializer.get(block.data(), size); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 20); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<ae_general_settings> serializer{&events};
};

// Builds the tree for a whole tap byte, with bit i under the key tap_(i + 1): 0x81 has bits 0 and
// 7 set and gives tap_1 and tap_8 as true, the other six as false.
value taps(std::uint8_t bits)
{
    value::object_type members;
    for (int i = 0; i < 8; ++i)
        members["tap_" + std::to_string(i + 1)] = value((bits >> i & 1) != 0);
    return object(std::move(members));
}

// The arguments follow the bits of the flag word from bit 0 up, so a word of 0x05 is enable_switch
// and report_link_quality.
value switch_flags(bool enable_switch, bool ptp, bool link_quality, bool receipts)
{
    return object({{"enable_switch", value(enable_switch)},
                   {"enable_ptp", value(ptp)},
                   {"report_link_quality", value(link_quality)},
                   {"enable_tx_receipts", value(receipts)}});
}

TEST_F(ae_general, taps_words_and_flags_read_from_their_places)
{
    // Words are stored low byte first: 0x34, 0x12 is 0x1234, or 4660. The bytes 0xAA and 0xBB at 2
    // and 3 belong to no key, and the exact comparison of the tree shows that they add none.
    const bytes block{0x02, 0x81, 0xAA, 0xBB, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x05, 0, 0, 0};
    EXPECT_EQ(get(block), object({{"mode", u(2)},
                                  {"t_flags", taps(0x81)},
                                  {"tap_pair_0", u(4660)},
                                  {"tap_pair_1", u(0)},
                                  {"tap_pair_2", u(0)},
                                  {"tap_pair_3", u(0)},
                                  {"tap_pair_4", u(0)},
                                  {"tap_pair_5", u(65535)},
                                  {"flags", switch_flags(true, false, true, false)}}));
    // The flag word starts at 16, so a 16-byte block has no flags key; at 17 bytes one of its four
    // bytes is inside, and that is enough for the key to appear.
    EXPECT_FALSE(get(block, 16).contains("flags"));
    EXPECT_EQ(get(block, 17).at("flags"), switch_flags(true, false, true, false));
}

TEST_F(ae_general, a_pack_member_lands_on_its_own_bit)
{
    bytes block(20, 0);
    block[1] = 0xFF;
    // The unnamed bits start as ones, so a write that rebuilt the word from its members would
    // clear them and be seen.
    put(block, 16, {0xF0, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(set(object({{"t_flags", object({{"tap_2", value(false)}})},
                            {"flags", object({{"enable_tx_receipts", value(true)}})}}),
                    block));
    // tap_2 is bit 1, so clearing it turns 0xFF into 0xFD; enable_tx_receipts is bit 3, so setting
    // it turns 0xF0 into 0xF8.
    EXPECT_EQ(block[1], 0xFD);
    EXPECT_EQ(slice(block, 16, 20), (bytes{0xF8, 0xFF, 0xFF, 0xFF}));
}

// A refused tap keeps its bit while the later taps are written; the section fails, so the words
// after the pack keep their bytes.
TEST_F(ae_general, a_refused_tap_keeps_its_bit_and_fails_the_write)
{
    bytes block(20, 0);
    // 0x08 is tap_4, already set. The refused text leaves it, tap_5 adds 0x10 and tap_8 adds 0x80,
    // which makes 0x98; tap_pair_0 comes after the pack, so byte 4 stays 0.
    block[1] = 0x08;
    EXPECT_FALSE(set(object({{"t_flags", object({{"tap_4", "on"}, {"tap_5", value(true)}, {"tap_8", value(true)}})},
                             {"tap_pair_0", u(1)}}),
                     block));
    EXPECT_EQ(block[1], 0x98);
    EXPECT_EQ(block[4], 0x00);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting t_flags: \n  Writing tap_4: \n    Expected bool");
}

TEST_F(ae_general, a_text_mode_fails_before_anything_is_written)
{
    bytes block = patterned_block(20);
    const bytes before = block;
    // mode is the first field, so its refusal leaves all 20 bytes as they were, though the two
    // later members are valid.
    EXPECT_FALSE(set(object({{"mode", "switch"}, {"t_flags", taps(0xFF)}, {"tap_pair_3", u(9)}}), block));
    EXPECT_EQ(block, before);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting mode: \n  Expected unsigned integer");

    // The same serializer still writes after a failure. tap_pair_3 is at offset 10, and 0x0102
    // goes in as 0x02, 0x01.
    EXPECT_TRUE(set(object({{"tap_pair_3", u(0x0102)}}), block));
    bytes expected = before;
    put(expected, 10, {0x02, 0x01});
    EXPECT_EQ(block, expected);
}

class ae_port : public ::testing::Test {
protected:
    value get(const bytes& block) { return serializer.get(block.data(), 16); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 16); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<ae_settings> serializer{&events};
};

TEST_F(ae_port, zero_port_reads_the_first_labels)
{
    // The comparison is of the whole tree, so it fixes the full set of keys as well as the labels
    // that stand for 0: Auto, Dest, 10Mbps and IEEE.
    EXPECT_EQ(get(bytes(16, 0)), object({{"mode", "Auto"},
                                         {"preemption_en", value(false)},
                                         {"original_addr", "00:00:00:00:00:00"},
                                         {"spoof_addr", "00:00:00:00:00:00"},
                                         {"flags", object({{"mac_spoofing_enabled", value(false)},
                                                           {"spoofing_direction", "Dest"},
                                                           {"link_speed", "10Mbps"},
                                                           {"phy_mode", "IEEE"},
                                                           {"mac_sec_enabled", value(false)},
                                                           {"compliance_mode_enabled", value(false)},
                                                           {"cut_through", value(false)},
                                                           {"snf_tap", value(false)},
                                                           {"disable_tap", value(false)},
                                                           {"tx_receipts", value(false)},
                                                           {"port_dest", u(0)},
                                                           {"tc10_fwd", value(false)}})}}));
}

struct flag_read_case {
    std::uint8_t byte_14;
    std::uint8_t byte_15;
    const char* member;
    value shown;
};

TEST_F(ae_port, flag_members_read_from_their_bits)
{
    // Members are packed from bit 0 of byte 14 upward. 0x0C is 3 in bits 2 and 3, the link speed;
    // 0x18 is 3 in bits 3 and 4 of byte 15, the port_dest; 0x20 is bit 5, tc10_fwd. 0xC0 is above
    // it and must not leak into it.
    const std::vector<flag_read_case> cases{
        {0x02, 0x00, "spoofing_direction", "Source"}, {0x0C, 0x00, "link_speed", "Auto Negotiate"},
        {0x10, 0x00, "phy_mode", "Legacy"},           {0x00, 0x18, "port_dest", u(3)},
        {0x00, 0x20, "tc10_fwd", value(true)},        {0x00, 0xC0, "tc10_fwd", value(false)},
    };
    for (const auto& [byte_14, byte_15, member, shown] : cases) {
        SCOPED_TRACE(member);
        bytes block(16, 0);
        put(block, 14, {byte_14, byte_15});
        EXPECT_EQ(get(block).at("flags").at(member), shown);
    }
    // Looks at the whole tree, where the last case above looks at one member: the two unnamed bits
    // must change no key.
    bytes high(16, 0);
    high[15] = 0xC0;
    EXPECT_EQ(get(high), get(bytes(16, 0)));
}

struct flag_write_case {
    const char* what;
    value flags;
    bytes before; // bytes 14 and 15
    bytes after;
    const char* message; // empty: written
};

// Every member owns its bits: absent, refused and "N/A" members keep them, and bits 14 and 15 are
// never written. A refused member fails the write although the others are stored.
TEST_F(ae_port, flag_members_write_only_their_own_bits)
{
    // port_dest has two bits, so 6, binary 110, keeps 10 and adds 0x10 to 0xC0, giving 0xD0. Dest
    // clears bit 1, so 0xFF becomes 0xFD. In the negative case port_dest keeps 0x08 and tc10_fwd
    // adds 0x20, giving 0x28, yet the write fails.
    const std::vector<flag_write_case> cases{
        {"dest", object({{"spoofing_direction", "Dest"}}), {0xFF, 0xFF}, {0xFD, 0xFF}, ""},
        {"port_dest 6 keeps 2 bits", object({{"port_dest", u(6)}}), {0x00, 0xC0}, {0x00, 0xD0}, ""},
        {"disable_tap without snf_tap", object({{"disable_tap", value(true)}}), {0x00, 0x01}, {0x00, 0x03}, ""},
        {"link speed N/A", object({{"link_speed", "N/A"}}), {0x08, 0x00}, {0x08, 0x00}, ""},
        {"negative port_dest",
         object({{"port_dest", s(-1)}, {"tc10_fwd", value(true)}}),
         {0x00, 0x08},
         {0x00, 0x28},
         "\nWriting flags: \n  Writing port_dest: \n    Expected unsigned integer"},
        {"lower-case direction",
         object({{"spoofing_direction", "source"}, {"mac_spoofing_enabled", value(true)}}),
         {0x00, 0x00},
         {0x01, 0x00},
         "\nWriting flags: \n  Writing spoofing_direction: \n    Invalid option: source"},
    };
    for (const auto& [what, flags, before, after, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block(16, 0);
        put(block, 14, before);
        const bool ok = set(object({{"flags", flags}}), block);
        EXPECT_EQ(slice(block, 14, 16), after);
        if (std::string(message).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(log.entries.empty());
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

struct ae_address_case {
    const char* what;
    value given;
    const char* message; // empty: written
};

// A malformed address is refused and its bytes kept, never stored as zeros; the fields after it
// keep theirs.
TEST_F(ae_port, addresses_take_colon_separated_hex_only)
{
    // Each part needs two hex digits, so a leading a alone is refused. Upper case is accepted and
    // reads back in lower case.
    const std::vector<ae_address_case> cases{
        {"upper case", "0A:1B:2C:3D:4E:5F", ""},
        {"dashes", "0a-1b-2c-3d-4e-5f", "\nWriting spoof_addr: \n  Invalid MAC address: 0a-1b-2c-3d-4e-5f"},
        {"one digit", "a:1b:2c:3d:4e:5f", "\nWriting spoof_addr: \n  Invalid MAC address: a:1b:2c:3d:4e:5f"},
        {"object", object({}), "\nWriting spoof_addr: \n  Expected string"},
    };
    const bytes kept{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    for (const auto& [what, given, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block(16, 0);
        put(block, 8, kept);
        // tc10_fwd comes after the address and serves as a marker: byte 15 turns 0x20 if the write
        // went on past the address and stays 0x00 if it stopped there.
        const bool ok = set(object({{"spoof_addr", given}, {"flags", object({{"tc10_fwd", value(true)}})}}), block);
        if (std::string(message).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(get(block).at("spoof_addr"), value("0a:1b:2c:3d:4e:5f"));
            EXPECT_EQ(block[15], 0x20);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(slice(block, 8, 14), kept);
            EXPECT_EQ(block[15], 0x00);
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

TEST_F(ae_port, unnamed_mode_reads_na_and_a_wrong_label_stops_the_port)
{
    bytes block(16, 0);
    block[0] = 3;
    const value tree = get(block);
    EXPECT_EQ(tree.at("mode"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading mode: \n  Invalid option: 3");
    // The read logs the unnamed 3 as an error, but writing N/A back succeeds and keeps it.
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block[0], 3);

    log.entries.clear();
    // Byte 0 still holds 3 from the first half, and the refused label must leave it;
    // preemption_en, the next field, is then not reached, so byte 1 stays 0.
    EXPECT_FALSE(set(object({{"mode", "master"}, {"preemption_en", value(true)}}), block));
    EXPECT_EQ(slice(block, 0, 2), (bytes{0x03, 0x00}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting mode: \n  Invalid option: master");
}

} // namespace
} // namespace zar::core

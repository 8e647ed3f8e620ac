/*
 * Checks how packs of bit-sized members are read from a five-byte settings block into a tree of
 * named values and written back. The members are declared as ordinary structs whose order and
 * widths give the bit positions, and flagged sets two such packs between plain bytes, so a write
 * that strays or stops early shows. The fixed cases start from pack_sample and compare the
 * resulting tree or bytes, and often the messages caught by log_recorder. The last test uses
 * random blocks instead, with owners and writer_of as a separate statement of which bits a write
 * may change.
 */
#include "core/options/can_options.hpp"
#include "core/options/sfp_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using fixtures::log_recorder;
using test_support::bit_at;
using test_support::object;
using test_support::u;
using bytes = std::vector<std::uint8_t>;

#pragma pack(push, 2)

// A CAN channel's flags byte.
struct can_flags {
    bit_field<std::uint8_t, 4> inner_frame_delay25us; // bits 0-3
    reserved_bits<1> reserved_0;                      // bit 4
    bit_field<bool, 1> disable_retransmission;        // bit 5
    bit_field<std::uint8_t, 2> can_clk;               // bits 6-7
};
// The 4 is the size of the description struct, not of the byte it describes; bit_pack<can_flags,
// 1> gives the width in the block.
ZAR_SETTINGS_FIELDS(can_flags, 4, (inner_frame_delay25us)(reserved_0)(disable_retransmission)(can_clk));

// Two bytes: enumerated members, one across the byte boundary, a one-bit number, and a last member
// too wide for the bits left, so bits 14 and 15 belong to no member.
struct packed_port_flags {
    bit_field<bool, 1> enabled;          // bit 0
    bit_field<can_mode, 2> mode;         // bits 1-2
    reserved_bits<2> reserved_0;         // bits 3-4
    bit_field<sfp_id, 4> sfp_port_id;    // bits 5-8
    bit_field<std::uint8_t, 1> verbose;  // bit 9
    bit_field<std::uint16_t, 4> level;   // bits 10-13
    // The members above take fourteen of the pack's sixteen bits, so these eight do not fit. The
    // member is left out of the tree on reading and ignored on writing.
    bit_field<std::uint8_t, 8> too_wide; // would be bits 14-21
};
ZAR_SETTINGS_FIELDS(packed_port_flags, 8, (enabled)(mode)(reserved_0)(sfp_port_id)(verbose)(level)(too_wide));

// In the block, before is byte 0, flags byte 1, port bytes 2 and 3 with the low byte first, and
// after byte 4. The plain fields show how far a failed write got.
struct flagged {
    std::uint8_t before;
    bit_pack<can_flags, 1> flags;
    bit_pack<packed_port_flags, 2> port;
    std::uint8_t after;
};
ZAR_SETTINGS_FIELDS(flagged, 5, (before)(flags)(port)(after));

#pragma pack(pop)

// flags 0xA5: delay 5, reserved bit 0, retransmission off, clock 2.
// port 0xEAAF: enabled, Listen Only, reserved 01, KM-C (5), verbose 1, level 10, unowned bits 11.
const bytes pack_sample{0x11, 0xA5, 0xAF, 0xEA, 0x22};

// Expected tree for the whole of pack_sample. reserved_0 and too_wide have no keys here, so
// comparing with it also checks that they are not shown.
value pack_sample_tree()
{
    return object(
        {{"before", u(0x11)},
         {"flags",
          object({{"inner_frame_delay25us", u(5)}, {"disable_retransmission", value(true)}, {"can_clk", u(2)}})},
         {"port", object({{"enabled", value(true)},
                          {"mode", value("Listen Only")},
                          {"sfp_port_id", value("KM-C")},
                          {"verbose", u(1)},
                          {"level", u(10)}})},
         {"after", u(0x22)}});
}

TEST(bit_pack, reads_members_from_their_bits_as_bools_numbers_and_labels)
{
    event_manager events;
    log_recorder log(events);
    EXPECT_EQ(settings_serializer<flagged>(&events).get(pack_sample.data(), 5), pack_sample_tree());
    EXPECT_TRUE(log.entries.empty());
}

TEST(bit_pack, reads_the_missing_bytes_of_a_short_block_as_zero)
{
    event_manager events;
    // Three bytes end halfway through port, which then reads as 0x00AF. sfp_port_id is still 5
    // because its top bit, bit 8, is 0 in the sample too, while verbose and level lie wholly in
    // the absent byte.
    const value tree = settings_serializer<flagged>(&events).get(pack_sample.data(), 3);
    EXPECT_EQ(tree.at("port"), object({{"enabled", value(true)},
                                       {"mode", value("Listen Only")},
                                       {"sfp_port_id", value("KM-C")},
                                       {"verbose", u(0)},
                                       {"level", u(0)}}));
    // after starts at offset 4, past the end given, so its key is left out rather than shown as 0.
    EXPECT_FALSE(tree.contains("after"));
}

TEST(bit_pack, an_enumerated_member_without_a_label_reads_na_with_its_number)
{
    event_manager events;
    log_recorder log(events);
    bytes block = pack_sample;
    // 0xAB differs from 0xAF in bit 2 alone: mode drops from 3 to 1 and sfp_port_id stays 5.
    block[2] = 0xAB; // mode bits 01
    const value tree = settings_serializer<flagged>(&events).get(block.data(), 5);
    EXPECT_EQ(tree.at("port").at("mode"), value("N/A"));
    EXPECT_EQ(tree.at("port").at("sfp_port_id"), value("KM-C"));
    ASSERT_EQ(log.entries.size(), 1u);
    // The message carries the path through the pack to the member, and the member's own number 1
    // rather than the pack's 0xEAAB.
    EXPECT_EQ(log.entries[0].first, "\nReading port: \n  Reading mode: \n    Invalid option: 1");
    EXPECT_EQ(log.entries[0].second, event_level::error);
}

TEST(bit_pack, serializer_size_is_the_description_not_the_pack_bytes)
{
    event_manager events;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((settings_serializer<bit_pack<can_flags, 1>>(&events).size()), 4u);
    EXPECT_EQ((settings_serializer<bit_pack<packed_port_flags, 2>>(&events).size()), 8u);
}

struct set_case {
    std::string name;
    value tree;
    bytes after;
    std::string message; // empty: true without a message
};

// The one element would be a valid number by itself, so this shows that a list is not unwrapped
// where a number is expected.
value list_of_one_u()
{
    value v;
    v = value::array_type{u(1)};
    return v;
}

TEST(bit_pack, writes_each_given_member_to_its_own_bits_only)
{
    // In the first case port goes from 0xEAAF to 0xCC69: mode becomes 0, sfp_port_id 3, verbose 0
    // and level 3, while enabled, reserved bits 3-4 and unowned bits 14-15 keep their values. A
    // can_clk of 7 is cut to its low two bits, 3, which turns 0xA5 into 0xE5. Clearing level turns
    // 0xEA into 0xC2, with bit 9 and the unowned bits still set.
    const std::vector<set_case> cases = {
        {"first member's key missing",
         object(
             {{"port",
               object(
                   {{"mode", value("Normal")}, {"sfp_port_id", value("KM-A")}, {"verbose", u(0)}, {"level", u(3)}})}}),
         {0x11, 0xA5, 0x69, 0xCC, 0x22},
         ""},
        {"extra key",
         object({{"flags", object({{"bogus", u(1)}, {"inner_frame_delay25us", u(7)}})}}),
         {0x11, 0xA7, 0xAF, 0xEA, 0x22},
         ""},
        {"only the low bits of a number",
         object({{"flags", object({{"can_clk", u(7)}})}}),
         {0x11, 0xE5, 0xAF, 0xEA, 0x22},
         ""},
        {"bool and one-bit number",
         object({{"port", object({{"enabled", value(false)}, {"verbose", value(false)}})}}),
         {0x11, 0xA5, 0xAE, 0xE8, 0x22},
         ""},
        {"member wider than the bits left",
         object({{"port", object({{"level", u(0)}, {"too_wide", u(0)}})}}),
         {0x11, 0xA5, 0xAF, 0xC2, 0x22},
         ""},
        {"N/A keeps an enumerated member",
         object({{"port", object({{"mode", value("Normal")}, {"sfp_port_id", value("N/A")}})}}),
         {0x11, 0xA5, 0xA9, 0xEA, 0x22},
         ""},
        {"empty pack value", object({{"flags", object({})}, {"after", u(0x33)}}), {0x11, 0xA5, 0xAF, 0xEA, 0x33}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        event_manager events;
        log_recorder log(events);
        bytes block = pack_sample;
        EXPECT_TRUE(settings_serializer<flagged>(&events).set(c.tree, block.data(), 5));
        EXPECT_EQ(block, c.after);
        // Unknown keys, numbers cut to the member's width, N/A and a member that does not fit are
        // accepted without a message.
        EXPECT_TRUE(log.entries.empty());
    }
}

// A refused member keeps its bits while the rest of the pack is written; the write then fails, so
// the fields after the pack are not written.
TEST(bit_pack, a_refused_member_finishes_the_pack_then_fails_the_write)
{
    // In the first case 0xA5 becomes 0x63: delay 3 and clock 1 are stored on either side of the
    // refused bit 5, which stays 1, and after stays 0x22 although 0x33 was given. In the list case
    // flags fails, so port keeps 0xAF even though its own value is valid. Fields before the
    // failing pack stay written, as 0x99 shows; nothing is rolled back.
    const std::vector<set_case> cases = {
        {"text into a bool",
         object(
             {{"flags",
               object({{"inner_frame_delay25us", u(3)}, {"disable_retransmission", value("yes")}, {"can_clk", u(1)}})},
              {"after", u(0x33)}}),
         {0x11, 0x63, 0xAF, 0xEA, 0x22},
         "\nWriting flags: \n  Writing disable_retransmission: \n    Expected bool"},
        {"unknown label",
         object({{"port", object({{"enabled", value(false)}, {"mode", value("Listen only")}, {"level", u(1)}})},
                 {"after", u(0x33)}}),
         {0x11, 0xA5, 0xAE, 0xC6, 0x22},
         "\nWriting port: \n  Writing mode: \n    Invalid option: Listen only"},
        {"list into a number",
         object({{"before", u(0x99)},
                 {"flags", object({{"inner_frame_delay25us", list_of_one_u()}, {"can_clk", u(0)}})},
                 {"port", object({{"enabled", value(false)}})}}),
         {0x99, 0x25, 0xAF, 0xEA, 0x22},
         "\nWriting flags: \n  Writing inner_frame_delay25us: \n    Expected unsigned integer"},
        {"not an object",
         object({{"before", u(0x99)}, {"port", value("fast")}, {"after", u(0x33)}}),
         {0x99, 0xA5, 0xAF, 0xEA, 0x22},
         "\nWriting port: \n  zar::core::value error: Attempted to get non object value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        event_manager events;
        log_recorder log(events);
        bytes block = pack_sample;
        // Starts as true so that a throw, which would skip the assignment, also fails the check
        // for false.
        bool written = true;
        // A value of the wrong kind must come back as false and a logged message, not as an
        // exception.
        EXPECT_NO_THROW(written = settings_serializer<flagged>(&events).set(c.tree, block.data(), 5));
        EXPECT_FALSE(written);
        EXPECT_EQ(block, c.after);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, c.message);
        EXPECT_EQ(log.entries[0].second, event_level::error);

        // The context path is empty again and both formatting flags are off.
        events.log("M", event_level::info);
        EXPECT_EQ(log.entries.back().first, "M");
    }
}

TEST(bit_pack, a_short_block_keeps_the_pack_bytes_past_its_end)
{
    event_manager events;
    bytes block = pack_sample;
    const value tree =
        object({{"port", object({{"mode", value("Normal")}, {"sfp_port_id", value("KM-A")}, {"level", u(3)}})}});
    // The block ends after port's low byte, which goes from 0xAF to 0x69 with the new mode and the
    // low three bits of sfp_port_id. The label's top bit and level belong to byte 3, which stays
    // 0xEA, and the write still counts as a success.
    EXPECT_TRUE(settings_serializer<flagged>(&events).set(tree, block.data(), 3));
    EXPECT_EQ(block, (bytes{0x11, 0xA5, 0x69, 0xEA, 0x22}));
}

// Which block bits a member owns, and under which keys it sits in the tree.
struct owned_bits {
    const char* pack; // nullptr: a plain field
    const char* member;
    unsigned first;
    unsigned width;
};

// Positions count from bit 0 of the block, so a member's place in its pack is added to the pack's
// start, 8 for flags and 16 for port: sfp_port_id is at 16 + 5 = 21. Bits 12, 19, 20, 30 and 31
// have no entry. The table is written by hand and must be changed together with the structs above.
const std::vector<owned_bits> owners = {
    {nullptr, "before", 0, 8},
    {"flags", "inner_frame_delay25us", 8, 4},
    {"flags", "disable_retransmission", 13, 1},
    {"flags", "can_clk", 14, 2},
    {"port", "enabled", 16, 1},
    {"port", "mode", 17, 2},
    {"port", "sfp_port_id", 21, 4},
    {"port", "verbose", 25, 1},
    {"port", "level", 26, 4},
    {nullptr, "after", 32, 8},
};

// The member whose value, written from `tree`, decides bit `index`; nullptr when the bit keeps what
// the target held (reserved and unowned bits, and members read as "N/A").
const owned_bits* writer_of(unsigned index, const value& tree)
{
    for (const auto& owner : owners) {
        if (index < owner.first || index >= owner.first + owner.width)
            continue;
        // Expects a tree read from a full block, where the keys named in owners are present.
        const value& member = owner.pack ? tree.at(owner.pack).at(owner.member) : tree.at(owner.member);
        return member == value("N/A") ? nullptr : &owner;
    }
    return nullptr;
}

TEST(bit_pack, round_trips_patterned_blocks_without_touching_reserved_or_unowned_bits)
{
    // The fixed seed gives the same generator sequence on each run, and the round number in the
    // trace points to the failing block.
    std::mt19937 random(17);
    // Draws int and narrows later, because the standard does not offer this distribution for
    // byte-sized types.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        bytes source(5);
        bytes target(5);
        for (std::size_t i = 0; i < 5; ++i) {
            source[i] = static_cast<std::uint8_t>(byte(random));
            target[i] = static_cast<std::uint8_t>(byte(random));
        }
        event_manager events;
        settings_serializer<flagged> serializer(&events);
        const value tree = serializer.get(source.data(), 5);

        bytes same = source;
        // Numbers without a label must survive this too: they read as N/A, which leaves the stored
        // bits alone.
        ASSERT_TRUE(serializer.set(tree, same.data(), 5));
        ASSERT_EQ(same, source);

        // The target is drawn independently of the source, so a kept bit that was copied or
        // cleared by mistake shows up in some round.
        const bytes before = target;
        ASSERT_TRUE(serializer.set(tree, target.data(), 5));
        for (unsigned i = 0; i < 40; ++i) {
            const owned_bits* owner = writer_of(i, tree);
            ASSERT_EQ(bit_at(target, i), owner ? bit_at(source, i) : bit_at(before, i))
                << "bit " << i << (owner ? std::string(" of ") + owner->member : " kept");
        }
    }
}

} // namespace
} // namespace zar::core

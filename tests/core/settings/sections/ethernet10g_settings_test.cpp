/*
 * Covers a 24-byte port section: a 32-bit flag word, three IPv4 addresses and a link speed.
 * Expected trees come from `flag_word`, which fills in all the flags, and blocks come from
 * `port_sample` with its first four bytes swapped by `with_flags`. The fixture sends both through
 * one serializer and records its messages. Much of the care goes to `rsvd`, a flag that spans
 * several bits: reading a word and writing it back must not alter it, even where the flag cannot
 * show all the bits it stands for.
 */
#include "core/settings/sections/ethernet10g_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Every bit of the flag word has a key; bytes 17 to 23 have none.
const layout_table port10g_layout{
    {{"flags", 0, 4}, {"ip", 4, 4}, {"net_mask", 8, 4}, {"gateway", 12, 4}, {"link_speed", 16, 1}}};

// Flags 0x800D9A4B (bits 20 to 30 clear), 192.168.7.20/255.255.255.0 via 192.168.7.1, 10Gbps.
const bytes port_sample{0x4B, 0x9A, 0x0D, 0x80, 0xC0, 0xA8, 0x07, 0x14, 0xFF, 0xFF, 0xFF, 0x00,
                        0xC0, 0xA8, 0x07, 0x01, 0x05, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};

// The keys up to `enable_static_port_tcp` are one bit each, listed from bit 0 to bit 19; `rsvd`
// covers bits 20 to 30 and `comm_in_use` is bit 31. `flag_word` builds its trees from this list,
// so a key missing here would make the full-tree comparisons fail.
const char* const flag_keys[]{
    "full_duplex",
    "auto_negotiate",
    "enable_tcp_ip",
    "enable_rtsp",
    "enable_zar_hosting",
    "config_not_allowed",
    "zar_sfp_detected",
    "link_mode",
    "phy_mode",
    "mode",
    "compliance_test",
    "enable_packet_checker",
    "enable_packet_generator",
    "ip_config_not_allowed",
    "cut_through_enabled",
    "snf_tap_enabled",
    "tap_to_host_disabled",
    "macsec_enabled",
    "show_tap_tx_receipts",
    "enable_static_port_tcp",
    "rsvd",
    "comm_in_use",
};

// The flag word's tree: every flag false and `phy_mode` 0 but those given.
value flag_word(std::initializer_list<std::pair<const char*, value>> set)
{
    // Clear flags appear in a read tree too, so each key is filled in before the given ones are
    // replaced. `at` does not add members, so a misspelled key cannot slip in as a new one.
    value::object_type members;
    for (const char* key : flag_keys)
        members[key] = std::string(key) == "phy_mode" ? u(0) : value(false);
    for (const auto& [key, shown] : set)
        members.at(key) = shown;
    return object(std::move(members));
}

// Works on a copy, so `port_sample` can be reused. `word` is in stored order, low byte first, and
// must not be longer than `block`.
bytes with_flags(bytes block, const bytes& word)
{
    std::copy(word.begin(), word.end(), block.begin());
    return block;
}

class port_10g : public ::testing::Test {
protected:
    // `size` may be less than the length of `block`, to act as a short read, but must not be more,
    // since the serializer is given just the pointer and this number.
    value get(const bytes& block, std::uint32_t size = 24) { return port.get(block.data(), size); }
    bool set(const value& tree, bytes& block) { return port.set(tree, block.data(), 24); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<ethernet10g_settings> port{&events};
};

TEST(ethernet10g_settings, conforms_to_its_layout)
{
    expect_layout_conforms<ethernet10g_settings>(port10g_layout, port_sample);
    expect_layout_conforms<ethernet10g_settings>(port10g_layout, readable_sample<ethernet10g_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<ethernet10g_settings>(&events).size(), 24u);
    // The flag word fills 4 bytes of the block, yet its type reports 22, the number of its keys.
    EXPECT_EQ(settings_serializer<decltype(ethernet10g_settings::flags)>(&events).size(), 22u);
}

TEST_F(port_10g, the_sample_reads_as_flags_addresses_and_speed)
{
    // 0x4B sets bits 0, 1, 3 and 6; 0x9A sets 9, 11, 12 and 15; 0x0D sets 16, 18 and 19; 0x80 sets
    // 31. These are the twelve flags expected as true. Bytes 17 to 23 are not zero in the sample
    // but add nothing to the tree.
    EXPECT_EQ(get(port_sample), object({{"flags", flag_word({{"full_duplex", value(true)},
                                                             {"auto_negotiate", value(true)},
                                                             {"enable_rtsp", value(true)},
                                                             {"zar_sfp_detected", value(true)},
                                                             {"mode", value(true)},
                                                             {"enable_packet_checker", value(true)},
                                                             {"enable_packet_generator", value(true)},
                                                             {"snf_tap_enabled", value(true)},
                                                             {"tap_to_host_disabled", value(true)},
                                                             {"show_tap_tx_receipts", value(true)},
                                                             {"enable_static_port_tcp", value(true)},
                                                             {"comm_in_use", value(true)}})},
                                        {"ip", "192.168.7.20"},
                                        {"net_mask", "255.255.255.0"},
                                        {"gateway", "192.168.7.1"},
                                        {"link_speed", "10Gbps"}}));
    // Speed 0 has a label of its own, so an all-zero block reads without a message.
    EXPECT_EQ(get(bytes(24, 0)), object({{"flags", flag_word({})},
                                         {"ip", "0.0.0.0"},
                                         {"net_mask", "0.0.0.0"},
                                         {"gateway", "0.0.0.0"},
                                         {"link_speed", "10Mbps"}}));
    EXPECT_TRUE(log.entries.empty());
}

struct word_read_case {
    bytes word;
    value shown;
};

// `rsvd` shows bits 20 to 27 only: bits 28 to 30 are past the byte the device reads it as.
TEST_F(port_10g, flag_word_bits_read_as_their_members)
{
    // Bit b of byte n is bit 8n + b of the word. So 0x08 in byte 3 is bit 27 and shows as `rsvd`,
    // while 0x70 there is bits 28 to 30 and shows nowhere.
    const std::vector<word_read_case> cases{
        {{0x01, 0x00, 0x00, 0x00}, flag_word({{"full_duplex", value(true)}})},
        {{0x00, 0x01, 0x00, 0x00}, flag_word({{"phy_mode", u(1)}})},
        {{0x00, 0x02, 0x00, 0x00}, flag_word({{"mode", value(true)}})},
        {{0x00, 0x00, 0x08, 0x00}, flag_word({{"enable_static_port_tcp", value(true)}})},
        {{0x00, 0x00, 0x00, 0x80}, flag_word({{"comm_in_use", value(true)}})},
        {{0x00, 0x00, 0x00, 0x70}, flag_word({})},
        {{0x00, 0x00, 0x10, 0x00}, flag_word({{"rsvd", value(true)}})},
        {{0x00, 0x00, 0x00, 0x08}, flag_word({{"rsvd", value(true)}})},
        {{0x00, 0x00, 0xF0, 0x7F}, flag_word({{"rsvd", value(true)}})},
    };
    for (const auto& [word, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(word));
        EXPECT_EQ(get(with_flags(bytes(24, 0), word)).at("flags"), shown);
    }
}

struct word_write_case {
    const char* what;
    bytes before;
    value written;
    bytes after;
};

// A flag written as the bits already show it keeps them all; only a change of `rsvd` rewrites its
// eleven bits, so reading and writing back never changes the device's word.
TEST_F(port_10g, flag_word_members_write_their_bits)
{
    // Whether `rsvd` changes is judged by what a read shows, bits 20 to 27. With 0xF0 in byte 3 it
    // reads false, so writing true is a change: bits 20 to 30 are rewritten as the number 1, which
    // sets bit 20, clears 28 to 30 and leaves bit 31 alone.
    const std::vector<word_write_case> cases{
        {"rsvd kept set", {0x00, 0x00, 0xF0, 0x7F}, object({{"rsvd", value(true)}}), {0x00, 0x00, 0xF0, 0x7F}},
        {"rsvd cleared", {0x00, 0x00, 0xF0, 0x7F}, object({{"rsvd", value(false)}}), {0x00, 0x00, 0x00, 0x00}},
        {"rsvd kept clear beside bits 28 to 30",
         {0x00, 0x00, 0x00, 0x70},
         object({{"rsvd", value(false)}}),
         {0x00, 0x00, 0x00, 0x70}},
        {"rsvd set as bit 20 alone",
         {0x00, 0x00, 0x00, 0xF0},
         object({{"rsvd", value(true)}}),
         {0x00, 0x00, 0x10, 0x80}},
        {"rsvd cleared beside its neighbours",
         {0xFF, 0xFF, 0xFF, 0xFF},
         object({{"rsvd", value(false)}}),
         {0xFF, 0xFF, 0x0F, 0x80}},
        {"unchanged word over every rsvd bit",
         {0x00, 0x00, 0xF0, 0x7F},
         flag_word({{"rsvd", value(true)}}),
         {0x00, 0x00, 0xF0, 0x7F}},
        {"comm_in_use beside rsvd",
         {0x00, 0x00, 0xF0, 0x7F},
         object({{"comm_in_use", value(true)}}),
         {0x00, 0x00, 0xF0, 0xFF}},
        {"phy_mode 2 keeps its low bit",
         {0x00, 0x01, 0x00, 0x00},
         object({{"phy_mode", u(2)}}),
         {0x00, 0x00, 0x00, 0x00}},
        {"phy_mode 3 keeps its low bit",
         {0x00, 0x00, 0x00, 0x00},
         object({{"phy_mode", u(3)}}),
         {0x00, 0x01, 0x00, 0x00}},
        {"a missing flag keeps its bit",
         {0x02, 0x00, 0x00, 0x00},
         object({{"full_duplex", value(true)}}),
         {0x03, 0x00, 0x00, 0x00}},
    };
    for (const auto& [what, before, written, after] : cases) {
        SCOPED_TRACE(what);
        bytes block = with_flags(port_sample, before);
        EXPECT_TRUE(set(object({{"flags", written}}), block));
        // The whole block is compared, so a flag write that strayed past byte 3 would fail here.
        EXPECT_EQ(block, with_flags(port_sample, after));
    }
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(port_10g, any_word_reads_and_writes_back_unchanged)
{
    // The last word has bits 20, 21, 24 and 30 set. `rsvd` reads as true, and writing that back
    // must not reduce them to bit 20 alone.
    for (const bytes& word : {bytes{0x00, 0x00, 0xF0, 0x7F}, bytes{0x00, 0x00, 0x00, 0x70},
                              bytes{0xFF, 0xFF, 0xFF, 0xFF}, bytes{0x5A, 0xA5, 0x30, 0x41}}) {
        SCOPED_TRACE(testing::PrintToString(word));
        const bytes stored = with_flags(port_sample, word);
        bytes block = stored;
        EXPECT_TRUE(set(get(stored), block));
        EXPECT_EQ(block, stored);
    }
}

struct port10g_failure_case {
    const char* what;
    value tree;
    bytes after; // from the sample's complement
    const char* message;
};

// A refused value keeps its bytes and fails the write; a refused flag still lets the rest of the word
// be written, but the members after the word are not.
TEST_F(port_10g, refused_values_keep_their_bytes_and_fail_the_write)
{
    // Inverting the sample turns 0x4B into 0xB4, where bit 0 is clear, so the `full_duplex`
    // written beside the refused `rsvd` shows as 0xB5.
    const bytes flipped = complement(port_sample);
    const auto changed = [&](std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes_at) {
        bytes block = flipped;
        for (const auto& [offset, stored] : bytes_at)
            block[offset] = stored;
        return block;
    };
    // Fields are written in block order. The good mask comes before the bad gateway and is stored,
    // taking bytes 8 to 11 from 00 00 00 FF to FF 00 00 00; the good mask after the bad `ip` is
    // not.
    const std::vector<port10g_failure_case> cases{
        {"rsvd as text",
         object({{"flags", object({{"rsvd", "yes"}, {"full_duplex", value(true)}})}, {"ip", "10.0.0.1"}}),
         changed({{0, 0xB5}}), "\nWriting flags: \n  Writing rsvd: \n    Expected bool"},
        {"malformed ip", object({{"ip", "10.0.0.1x"}, {"net_mask", "255.0.0.0"}}), flipped,
         "\nWriting ip: \n  Invalid IPv4 address: 10.0.0.1x"},
        {"malformed gateway after a mask", object({{"net_mask", "255.0.0.0"}, {"gateway", "1..2.3"}}),
         changed({{8, 0xFF}, {9, 0}, {10, 0}, {11, 0}}), "\nWriting gateway: \n  Invalid IPv4 address: 1..2.3"},
        {"unknown speed", object({{"link_speed", "10G"}}), flipped, "\nWriting link_speed: \n  Invalid option: 10G"},
        {"a number for the flag word", object({{"flags", u(1)}, {"ip", "10.0.0.1"}}), flipped,
         "\nWriting flags: \n  zar::core::value error: Attempted to get non object value"},
    };
    for (const auto& [what, tree, after, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block = flipped;
        // Starts as true, so the check below passes only if `set` itself returned false. A value
        // of the wrong kind, as in the last case, must end in a logged message and not in an
        // exception that reaches the caller.
        bool ok = true;
        EXPECT_NO_THROW(ok = set(tree, block));
        EXPECT_FALSE(ok);
        EXPECT_EQ(block, after);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
    }
}

TEST_F(port_10g, a_number_in_place_of_the_section_fails_without_an_exception)
{
    // Here the tree itself is not an object, so there is no key to write and the whole block must
    // stay as it was.
    bytes block = port_sample;
    bool ok = true;
    EXPECT_NO_THROW(ok = set(u(7), block));
    EXPECT_FALSE(ok);
    EXPECT_EQ(block, port_sample);
}

TEST_F(port_10g, an_unnamed_speed_reads_na_and_writes_back_unchanged)
{
    bytes block = port_sample;
    // The sample holds 5, which reads as 10Gbps; 6 has no label.
    block[16] = 0x06;
    const value tree = get(block);
    EXPECT_EQ(tree.at("link_speed"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading link_speed: \n  Invalid option: 6");
    const bytes before = block;
    // N/A is accepted for a byte that has no label and leaves it alone, so the 6 survives a read
    // and a write.
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block, before);
}

// A parent always passes all 24 bytes; a port read on its own from fewer reads zeros for the rest.
TEST_F(port_10g, a_short_port_reads_zeros_past_its_end)
{
    const value ten = get(port_sample, 10);
    EXPECT_EQ(keys_of(ten), (std::set<std::string>{"flags", "ip", "net_mask"}));
    EXPECT_EQ(ten.at("net_mask"), value("255.255.0.0"));
    // Two bytes hold bits 0 to 15, so `mode` at bit 9 still reads as set, while `comm_in_use` at
    // bit 31 reads as clear although the sample sets it.
    const value two = get(port_sample, 2);
    EXPECT_EQ(keys_of(two), std::set<std::string>{"flags"});
    EXPECT_EQ(two.at("flags").at("comm_in_use"), value(false));
    EXPECT_EQ(two.at("flags").at("mode"), value(true));
    EXPECT_TRUE(get(port_sample, 0).get_object().empty());
}

} // namespace
} // namespace zar::core

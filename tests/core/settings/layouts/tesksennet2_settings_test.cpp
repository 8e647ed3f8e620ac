/*
 * Checks the 1210-byte block of tesksennet2_settings against the table sennet2_members, in both
 * directions between bytes and value trees. The compile-time check comes first, then reads of
 * whole and shortened blocks, then writes of single keys over known bytes. The frame packer parts
 * and the three 10G ports get tests of their own, because the ports are not stored in the order of
 * their numbers and the stream table demands an exact length. The harness used in several tests
 * supplies get, set and a log, and the expected log texts are part of what is checked.
 */
#include "core/settings/layouts/tesksennet2_settings.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/core/settings/layouts/sennet_members.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::all_ones;
using namespace layout_checks;
using zar::test_support::sennet::sennet2_members;

// Names and offsets used at run time come from this table, so a difference from the field list has
// to fail before any test runs.
static_assert(field_list_matches<tesksennet2_settings>(sennet2_members),
              "tesksennet2_settings differs from its documented layout");

// The arguments follow the bit order: latency is bit 0, packer bit 1 and stream bit 2. The byte
// 0x06 is therefore (false, true, true).
value sennet2_flags(bool latency, bool packer, bool stream)
{
    return object({{"enable_latency_test", value(latency)},
                   {"frame_packer_enabled", value(packer)},
                   {"frame_packer_stream_enabled", value(stream)}});
}

TEST(tesksennet2_settings, conforms_to_its_layout)
{
    // Bits 3 to 15 of the flags belong to no member.
    expect_layout_conforms<tesksennet2_settings>(
        documented_layout<tesksennet2_settings>(sennet2_members, {{408, 0xF8}, {409, 0xFF}}),
        readable_sample<tesksennet2_settings>());
    event_manager events;
    // The 3 equals the number of named flags, although the flag word itself covers bytes 408 and
    // 409. The 6 below equals the bytes of the stream address, from 1204 to the end at 1210.
    EXPECT_EQ(settings_serializer<decltype(tesksennet2_settings::flags)>(&events).size(), 3u);
    EXPECT_EQ(settings_serializer<hwframepacker_stream_settings>(&events).size(), 6u);
}

TEST(tesksennet2_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // The last key starts at byte 1204, so 1205 bytes are enough for all 57 keys and 1204 bytes
    // give 56. The count is still 56 at 1000 because no key starts between there and 1204.
    expect_keys_by_length<tesksennet2_settings>(
        sennet2_members, {{1210, 57}, {1205, 57}, {1204, 56}, {1000, 56}, {6, 2}, {5, 2}, {0, 0}});
}

// The stream address and the last stream entries are cut by the block's end and read zeros there.
TEST(tesksennet2_settings, sections_cut_by_the_end_read_zeros)
{
    harness<tesksennet2_settings> h;
    bytes block = readable_sample<tesksennet2_settings>();
    // A length of 1205 lets in only the first of these six bytes. The other five are set to
    // nonzero values so that a read past the length would show up in the address.
    put(block, 1204, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55});
    EXPECT_EQ(h.get(block, 1205).at("frame_packer_stream_settings_10g_1"),
              object({{"stream_dest_mac", "02:00:00:00:00:00"}}));

    // The table starts at 964, so a length of 1000 cuts it after 36 bytes. The cut read has to
    // come before the next line clears the 210 bytes from 1000 to 1209; a full read of the cleared
    // block must then give the same table.
    const value cut = h.get(block, 1000);
    put(block, 1000, bytes(210, 0));
    EXPECT_EQ(cut.at("cmp_stream_data"), h.get(block).at("cmp_stream_data"));
}

TEST(tesksennet2_settings, fields_read_and_write_at_their_offsets)
{
    // Numbers are stored low byte first, so a last byte of 0x80 in an eight-byte field is its
    // highest bit, as in 0x8000000000000001. The stream address is read in plain byte order and
    // printed in lower-case hex with colons.
    expect_probes<tesksennet2_settings>({
        {"ecu_id", 0, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"iso15765_offset", 194, {0xFF, 0xFF}, s(-1)},
        {"iso9141_reserved_1", 196, {0x01, 0x80}, u(0x8001)},
        {"can_terminations_1", 396, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000001)},
        {"flags", 408, {0x06}, sennet2_flags(false, true, true)},
        {"flags", 408, {0x01}, sennet2_flags(true, false, false)},
        {"net_enables_4", 768, {0x34, 0x12}, u(0x1234)},
        {"net_enables_5", 822, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"iso9141_reserved_2", 840, {0xFF, 0xFF}, u(0xFFFF)},
        {"frame_packer_stream_settings_10g_1",
         1204,
         {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF},
         object({{"stream_dest_mac", "02:00:5a:0a:b0:ff"}})},
    });
}

TEST(tesksennet2_settings, values_convert_by_the_fields_kind)
{
    // The offset is signed when read, yet 65535 is accepted on writing and gives FF FF, the same
    // bytes as -1. Setting the stream flag alone turns 0x03 into 0x07, which leaves the two lower
    // flags as they were. A malformed address is logged and all six old bytes stay.
    expect_writes<tesksennet2_settings>({
        {"a negative offset", object({{"iso15765_offset", s(-2)}}), 194, {}, {0xFE, 0xFF}, ""},
        {"the largest unsigned offset", object({{"iso15765_offset", u(65535)}}), 194, {}, {0xFF, 0xFF}, ""},
        {"three flags over unnamed bits",
         object({{"flags", sennet2_flags(true, true, true)}}),
         408,
         {0xF8, 0xFF},
         {0xFF, 0xFF},
         ""},
        {"three flags cleared",
         object({{"flags", sennet2_flags(false, false, false)}}),
         408,
         {0xFF, 0xFF},
         {0xF8, 0xFF},
         ""},
        {"the stream flag alone",
         object({{"flags", object({{"frame_packer_stream_enabled", value(true)}})}}),
         408,
         {0x03, 0x00},
         {0x07, 0x00},
         ""},
        {"a malformed stream address",
         object({{"frame_packer_stream_settings_10g_1", object({{"stream_dest_mac", "02-00-5a-0a-b0-ff"}})}}),
         1204,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06},
         "\nWriting frame_packer_stream_settings_10g_1: \n  Writing stream_dest_mac: \n    Invalid MAC address: "
         "02-00-5a-0a-b0-ff"},
        {"a number for the stream table",
         object({{"cmp_stream_data", u(3)}}),
         964,
         {},
         {},
         "\nWriting cmp_stream_data: \n  Expected array of 10 elements"},
    });
}

// Each 10G port reads from and writes into its own bytes: the block holds port 3 first.
TEST(tesksennet2_settings, each_10g_port_lives_at_its_own_offset)
{
    harness<tesksennet2_settings> h;
    struct port {
        const char* key;
        std::size_t offset;
        std::uint8_t last_ip_byte;
    };
    // The offsets are 24 bytes apart, one port after another. Each port gets its own last address
    // byte, so reading the wrong port gives a wrong address.
    const std::vector<port> ports{{"ethernet_10g_3", 696, 3}, {"ethernet_10g_1", 720, 1}, {"ethernet_10g_2", 744, 2}};
    bytes block(1210, 0);
    // The IP address sits four bytes into a port, for example at 724 for port 1.
    for (const auto& [key, offset, last_ip_byte] : ports)
        put(block, offset + 4, {10, 0, 0, last_ip_byte});
    const value tree = h.get(block);
    for (const auto& [key, offset, last_ip_byte] : ports) {
        SCOPED_TRACE(key);
        EXPECT_EQ(tree.at(key).at("ip"), value("10.0.0." + std::to_string(last_ip_byte)));
        bytes written(1210, 0);
        // The tree holds this one port, so nothing outside its section may change in the zeroed
        // block.
        EXPECT_TRUE(h.set(object({{key, tree.at(key)}}), written));
        bytes expected(1210, 0);
        // Only the port's own 24 bytes are expected to differ from zero; for port 3 that is 696 to
        // 719.
        put(expected, offset, slice(block, offset, offset + 24));
        EXPECT_EQ(written, expected);
    }
}

TEST(tesksennet2_settings, a_stream_list_of_another_length_is_left_with_a_warning)
{
    harness<tesksennet2_settings> h;
    const bytes sample = readable_sample<tesksennet2_settings>();
    const value stream = h.get(sample).at("cmp_stream_data").get_array()[0];
    // Starting from the inverted sample makes a stray write visible, since copying any sample byte
    // into the table would change the block.
    const bytes flipped = complement(sample);
    bytes block = flipped;
    // Nine copies of a valid stream make the length the only thing wrong. The call still returns
    // true: a list of the wrong length is a warning, and the whole table is skipped instead of
    // being filled in part.
    EXPECT_TRUE(h.set(object({{"cmp_stream_data", list(value::array_type(9, stream))}}), block));
    EXPECT_EQ(block, flipped);
    ASSERT_EQ(h.log.entries.size(), 1u);
    EXPECT_EQ(h.log.entries[0].first,
              "\nWriting cmp_stream_data: \n  Expected array of 10 elements, got 9: left unchanged");
}

// A failure inside a 10G port names the port, the member and, in the flag word, the flag.
TEST(tesksennet2_settings, a_failing_field_stops_the_write_there)
{
    // The first number is the port's offset, the second where writing stops: the gateway at 756 =
    // 744 + 12 and the link speed at 712 = 696 + 16. The bad flag of port 1 stops at 724, behind
    // the flag word, where the IP address begins.
    expect_first_failures<tesksennet2_settings>({
        {"a flag of port 1 given text",
         [](value& tree) { tree.at("ethernet_10g_1").at("flags").at("full_duplex") = "x"; }, 720, 724,
         "\nWriting ethernet_10g_1: \n  Writing flags: \n    Writing full_duplex: \n      Expected bool"},
        {"a malformed gateway of port 2", [](value& tree) { tree.at("ethernet_10g_2").at("gateway") = "10.0.0.x"; },
         744, 756, "\nWriting ethernet_10g_2: \n  Writing gateway: \n    Invalid IPv4 address: 10.0.0.x"},
        {"a speed of port 3 without a label",
         [](value& tree) { tree.at("ethernet_10g_3").at("link_speed") = "40Gbps"; }, 696, 712,
         "\nWriting ethernet_10g_3: \n  Writing link_speed: \n    Invalid option: 40Gbps"},
        {"a text offset", [](value& tree) { tree.at("iso15765_offset") = "-1"; }, 194, 194,
         "\nWriting iso15765_offset: \n  Expected signed integer"},
    });
}

} // namespace
} // namespace zar::core

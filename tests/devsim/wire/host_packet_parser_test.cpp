/*
 * Checks that the parser turns a host byte stream into packets however the bytes are cut up. Tests
 * feed bytes, collect finished packets with take() and read the counters for pad bytes, stray
 * bytes, checksum errors and length errors. The golden table serves both the exact tests and the
 * random stream at the end.
 */
#include "devsim/wire/host_packet_parser.hpp"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace zar::devsim {
namespace {

// One wire sequence with the packets it must give and the number of pad bytes it must count.
struct golden_case {
    const char* name;
    byte_vector wire;
    std::vector<host_packet> packets;
    std::size_t pads;
};

// A short packet's checksum covers its header byte too: 0x1B + 0xA1 + 0x44 = 0x100. In the long
// forms the payload is the length less 5 for command_long (6 gives 1 byte) and less 7 for
// network_long (12 gives 5).
const golden_case golden[] = {
    {"serial request", {0xAA, 0x1B, 0xA1, 0x44}, {{host_form::short_form, 11, {0xA1}}}, 0},
    {"settings read, no pad",
     {0xAA, 0x7B, 0xC7, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0xBC},
     {{host_form::short_form, 11, {0xC7, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}}},
     0},
    {"raw request on network 0",
     {0xAA, 0x30, 0x00, 0x06, 0x05, 0xC5},
     {{host_form::short_form, 0, {0x00, 0x06, 0x05}}},
     0},
    {"heartbeat with its pad", {0xAA, 0x0B, 0x06, 0x00, 0xBC, 0x41}, {{host_form::command_long, 11, {0xBC}}}, 1},
    {"network long with its pad",
     {0xAA, 0x0C, 0x0C, 0x00, 0x25, 0x00, 0x02, 0x00, 0x01, 0x02, 0x03, 0x41},
     {{host_form::network_long, 37, {0x02, 0x00, 0x01, 0x02, 0x03}}},
     1},
    {"two packets back to back",
     {0xAA, 0x1B, 0xA1, 0x44, 0xAA, 0x0B, 0x06, 0x00, 0xBC, 0x41},
     {{host_form::short_form, 11, {0xA1}}, {host_form::command_long, 11, {0xBC}}},
     1},
};

TEST(host_packet_parser, golden_packets_whole_and_byte_by_byte)
{
    for (const auto& c : golden) {
        SCOPED_TRACE(c.name);
        host_packet_parser whole;
        whole.feed(c.wire);
        EXPECT_EQ(whole.take(), c.packets);
        EXPECT_EQ(whole.pad_bytes(), c.pads);
        EXPECT_EQ(whole.stray_bytes(), 0u);

        // The same bytes one at a time, taking after each, so a packet must come out once and not
        // before it is complete. The view points at a loop variable, so the parser has to keep its
        // own copy of the byte.
        host_packet_parser dribbled;
        std::vector<host_packet> packets;
        for (auto b : c.wire) {
            dribbled.feed(byte_view(&b, 1));
            for (auto& p : dribbled.take())
                packets.push_back(std::move(p));
        }
        EXPECT_EQ(packets, c.packets);
        EXPECT_EQ(dribbled.pad_bytes(), c.pads);
    }
}

TEST(host_packet_parser, skips_stray_bytes_before_a_packet)
{
    host_packet_parser parser;
    parser.feed(byte_vector{0x41, 0x13, 0x00, 0xAA, 0x1B, 0xA1, 0x44});
    EXPECT_EQ(parser.take(), (std::vector<host_packet>{{host_form::short_form, 11, {0xA1}}}));
    // The leading 0x41 counts as stray because no packet comes before it; the same byte after a
    // long packet is a pad.
    EXPECT_EQ(parser.stray_bytes(), 3u);
    EXPECT_EQ(parser.pad_bytes(), 0u);
}

TEST(host_packet_parser, bad_checksum_drops_the_sync_byte_only)
{
    host_packet_parser parser;
    // The payload of the rejected packet holds a valid packet of its own.
    parser.feed(byte_vector{0xAA, 0x4B, 0xAA, 0x1B, 0xA1, 0x44, 0x00});
    // Header 0x4B claims four payload bytes, which are the inner packet, and the checksum should
    // be 0x0B, not 0x00. Dropping the whole rejected packet would lose the inner one.
    EXPECT_EQ(parser.take(), (std::vector<host_packet>{{host_form::short_form, 11, {0xA1}}}));
    EXPECT_EQ(parser.checksum_errors(), 1u);
}

TEST(host_packet_parser, checksum_is_ignored_when_the_model_does_not_verify_it)
{
    // The first argument turns checksum verification off; 0x00 stands where 0x44 would be right.
    host_packet_parser parser(false);
    parser.feed(byte_vector{0xAA, 0x1B, 0xA1, 0x00});
    EXPECT_EQ(parser.take(), (std::vector<host_packet>{{host_form::short_form, 11, {0xA1}}}));
    EXPECT_EQ(parser.checksum_errors(), 0u);
}

TEST(host_packet_parser, impossible_long_lengths_are_rejected)
{
    // A command_long of length 5 would have no payload, and a network_long of length 6 is shorter
    // than its own overhead of 7.
    for (byte_vector wire :
         {byte_vector{0xAA, 0x0B, 0x05, 0x00, 0xBC}, byte_vector{0xAA, 0x0C, 0x06, 0x00, 0x25, 0x00}}) {
        host_packet_parser parser;
        parser.feed(wire);
        EXPECT_TRUE(parser.take().empty());
        EXPECT_EQ(parser.length_errors(), 1u);
    }
}

TEST(host_packet_parser, unknown_header_byte_is_skipped)
{
    host_packet_parser parser;
    parser.feed(byte_vector{0xAA, 0x05, 0xAA, 0x1B, 0xA1, 0x44});
    EXPECT_EQ(parser.take().size(), 1u);
    // The sync byte and the header after it both count as stray.
    EXPECT_EQ(parser.stray_bytes(), 2u);
}

TEST(host_packet_parser, waits_for_a_packet_cut_off)
{
    host_packet_parser parser;
    // Length 8 promises three payload bytes and two have come. The third completes the packet
    // without waiting for a pad.
    parser.feed(byte_vector{0xAA, 0x0B, 0x08, 0x00, 0xF0, 0x1A});
    EXPECT_TRUE(parser.take().empty());
    parser.feed(byte_vector{0x00});
    EXPECT_EQ(parser.take(), (std::vector<host_packet>{{host_form::command_long, 11, {0xF0, 0x1A, 0x00}}}));
}

TEST(host_packet_parser, finds_every_packet_among_garbage_in_any_chunking)
{
    // A fixed seed keeps the stream and its cuts the same on each run.
    std::mt19937 random(7);
    byte_vector stream;
    std::vector<host_packet> expected;
    std::size_t garbage = 0;
    for (int round = 0; round < 50; ++round) {
        const auto& c = golden[random() % std::size(golden)];
        stream.insert(stream.end(), c.wire.begin(), c.wire.end());
        expected.insert(expected.end(), c.packets.begin(), c.packets.end());
        // Stray bytes hold no sync byte and do not start with a pad byte.
        const auto count = random() % 4;
        // Gives 0x42 to 0xA1, which leaves out both the pad 0x41 and the sync byte 0xAA, so the
        // stray count can be compared exactly.
        for (unsigned i = 0; i < count; ++i)
            stream.push_back(static_cast<std::uint8_t>(0x42 + random() % 0x60));
        garbage += count;
    }
    host_packet_parser parser;
    std::vector<host_packet> found;
    for (std::size_t offset = 0; offset < stream.size();) {
        // Chunks of 1 to 9 bytes, clipped so that the last one does not run past the end.
        const auto size = std::min<std::size_t>(1 + random() % 9, stream.size() - offset);
        parser.feed(byte_view(stream).subspan(offset, size));
        offset += size;
        for (auto& p : parser.take())
            found.push_back(std::move(p));
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(parser.stray_bytes(), garbage);
}

} // namespace
} // namespace zar::devsim

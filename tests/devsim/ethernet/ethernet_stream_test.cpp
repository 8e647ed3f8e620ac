/*
 * Checks both ways through a stream: cutting outgoing bytes into frames and joining incoming
 * frames into packets. Sending numbers the packets from 0 and gives the frames of one packet the
 * same number, with flags on the first and the last. Receiving holds the pieces until the last one
 * arrives and returns nothing before that.
 */
#include "devsim/ethernet/ethernet_stream.hpp"

#include <gtest/gtest.h>
#include <numeric>

namespace zar::devsim {
namespace {

const mac_address host_address{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
const mac_address device_address{0x02, 0x00, 0x5A, 0x01, 0x02, 0x03};

byte_vector counting(std::size_t size)
{
    byte_vector bytes(size);
    // The values wrap after 255, but 1490 is no multiple of 256, so full pieces joined in the
    // wrong order would not match.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

ethernet_frame piece(std::uint16_t sequence, bool first, bool last, byte_vector payload)
{
    ethernet_frame frame;
    frame.sequence = sequence;
    frame.first = first;
    frame.last = last;
    frame.payload = std::move(payload);
    return frame;
}

TEST(ethernet_stream, sends_in_pieces_of_1490_bytes_under_one_packet_number)
{
    ethernet_stream stream;
    const auto bytes = counting(3000);
    const auto frames = stream.send(bytes, device_address, host_address);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].payload.size(), 1490u);
    EXPECT_EQ(frames[1].payload.size(), 1490u);
    EXPECT_EQ(frames[2].payload.size(), 20u);
    byte_vector joined;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].sequence, 0);
        EXPECT_EQ(frames[i].first, i == 0);
        EXPECT_EQ(frames[i].last, i == 2);
        EXPECT_EQ(frames[i].source, device_address);
        EXPECT_EQ(frames[i].destination, host_address);
        joined.insert(joined.end(), frames[i].payload.begin(), frames[i].payload.end());
    }
    EXPECT_EQ(joined, bytes);
    // The number goes up by one for each packet, not each frame: the three frames above used only
    // 0.
    EXPECT_EQ(stream.send(counting(5), device_address, host_address).at(0).sequence, 1);
}

TEST(ethernet_stream, joins_the_pieces_of_a_host_packet)
{
    ethernet_stream stream;
    EXPECT_FALSE(stream.receive(piece(4, true, false, {1, 2})));
    EXPECT_FALSE(stream.receive(piece(4, false, false, {3})));
    EXPECT_EQ(stream.receive(piece(4, false, true, {4})), (byte_vector{1, 2, 3, 4}));
    EXPECT_EQ(stream.receive(piece(5, true, true, {9})), byte_vector{9});
}

TEST(ethernet_stream, a_piece_of_another_packet_ends_the_one_being_joined)
{
    ethernet_stream stream;
    stream.receive(piece(4, true, false, {1, 2}));
    // Number 5 has no first piece and yields nothing, yet it also discards what 4 had collected,
    // so the last piece of 4 has nothing to complete.
    EXPECT_FALSE(stream.receive(piece(5, false, false, {3})));
    EXPECT_FALSE(stream.receive(piece(4, false, true, {4})));
}

} // namespace
} // namespace zar::devsim

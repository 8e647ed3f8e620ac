/*
 * Checks the reading of host frames and the writing of device frames against bytes laid out by
 * hand. Both directions share a 24-byte header with addresses, ethertype, marker, payload length,
 * sequence and flags, but each has its own ethertype. Short frames are filled up to the Ethernet
 * minimum with zeros, which the announced length lets the reader drop.
 */
#include "devsim/ethernet/ethernet_frame.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

const mac_address host_mac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
const mac_address device_mac{maker_mac_prefix[0], maker_mac_prefix[1], maker_mac_prefix[2], 0x01, 0x02, 0x03};

byte_vector host_frame(std::uint16_t ethertype, byte_view payload, std::uint8_t flags = 0x03)
{
    byte_vector out(device_mac.begin(), device_mac.end());
    out.insert(out.end(), host_mac.begin(), host_mac.end());
    // The ethertype goes high byte first, as Ethernet has it, while the length and sequence after
    // the marker go low byte first.
    out.insert(out.end(), {static_cast<std::uint8_t>(ethertype >> 8), static_cast<std::uint8_t>(ethertype)});
    out.insert(out.end(), {0xAA, 0xAA, 0x55, 0x55});
    put_u16(out, static_cast<std::uint16_t>(payload.size()));
    put_u16(out, 0x0102);
    // Bit 0 marks the first piece of a packet and bit 1 the last, so the default 0x03 is a packet
    // in one frame.
    out.insert(out.end(), {flags, 0x01});
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(ethernet_frame, reads_a_host_frame)
{
    const byte_vector payload{0xAA, 0x1B, 0xA1, 0x44};
    const auto frame = parse_host_frame(host_frame(host_ethertype, payload, 0x02));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->destination, device_mac);
    EXPECT_EQ(frame->source, host_mac);
    EXPECT_EQ(frame->sequence, 0x0102);
    EXPECT_FALSE(frame->first);
    EXPECT_TRUE(frame->last);
    EXPECT_EQ(frame->payload, payload);
}

TEST(ethernet_frame, drops_padding_after_the_announced_payload)
{
    auto bytes = host_frame(host_ethertype, byte_vector{1, 2, 3, 4});
    bytes.resize(ethernet_min_frame);
    EXPECT_EQ(parse_host_frame(bytes)->payload, (byte_vector{1, 2, 3, 4}));
}

TEST(ethernet_frame, refuses_what_is_not_a_host_frame)
{
    auto wrong_marker = host_frame(host_ethertype, byte_vector{1});
    // Byte 17 is the last of the four marker bytes.
    wrong_marker[17] = 0x54;
    auto runt = host_frame(host_ethertype, byte_vector{});
    // An empty payload leaves the bare 24-byte header, and taking one byte off makes it too short.
    runt.pop_back();
    EXPECT_FALSE(parse_host_frame(wrong_marker));
    EXPECT_FALSE(parse_host_frame(runt));
    EXPECT_FALSE(parse_host_frame(host_frame(device_ethertype, byte_vector{1})));
}

TEST(ethernet_frame, writes_a_device_frame_padded_to_the_ethernet_minimum)
{
    ethernet_frame frame;
    frame.destination = host_mac;
    frame.source = device_mac;
    frame.sequence = 0x0304;
    frame.first = true;
    frame.last = false;
    frame.payload = {9, 8};
    byte_vector expected(host_mac.begin(), host_mac.end());
    expected.insert(expected.end(), device_mac.begin(), device_mac.end());
    // The sequence 0x0304 goes out as 04 03, and first without last as 01.
    expected.insert(expected.end(), {0xCA, 0xB2, 0xAA, 0xAA, 0x55, 0x55, 0x02, 0x00, 0x04, 0x03, 0x01, 0x00, 9, 8});
    expected.resize(ethernet_min_frame);
    EXPECT_EQ(device_frame_bytes(frame), expected);
}

TEST(ethernet_frame, a_full_frame_is_not_padded)
{
    ethernet_frame frame;
    frame.payload = byte_vector(frame_payload_max, 0x77);
    EXPECT_EQ(device_frame_bytes(frame).size(), frame_header_size + frame_payload_max);
}

} // namespace
} // namespace zar::devsim

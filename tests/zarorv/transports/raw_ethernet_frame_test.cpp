/*
 * Checks the conversion between a raw Ethernet frame and its bytes, in both directions. The header
 * has 24 bytes: two addresses, ethertype, marker, payload size, packet number, a flags byte and a
 * byte for the sender, followed by the payload. Writing takes the size from the payload unless one
 * is given; reading keeps the announced size but never takes more payload than was received.
 */
#include "tests/zarorv/transports/raw_ethernet_test_macs.hpp"
#include "zarorv/transports/raw_ethernet_frame.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace zarorv {
namespace {

using test::deviceMac;
using test::hostMac;
using Bytes = std::vector<uint8_t>;

TEST(RawEthernetFrame, WritesTheHeaderFieldsInTheirByteOrders)
{
    // Ethertype, marker and payload size are not set here, so the expected bytes also fix their
    // defaults. Unequal bytes in 0x1234 reveal a swapped order: the low byte 34 comes first.
    RawEthernetFrame frame;
    frame.destination = deviceMac;
    frame.source = hostMac;
    frame.sequence = 0x1234;
    frame.firstFragment = true;
    frame.lastFragment = false;
    frame.payload = {0xDE, 0xAD, 0xBE};
    const Bytes expected{deviceMac[0], deviceMac[1], deviceMac[2], 0x01, 0x02, 0x03, // destination
                         0x02,         0x11,         0x22,         0x33, 0x44, 0x55, // source
                         0xCA,         0xB1,                                         // ethertype, big-endian
                         0xAA,         0xAA,         0x55,         0x55,             // marker, big-endian
                         0x03,         0x00,                                         // payload size, little-endian
                         0x34,         0x12,                                         // packet number, little-endian
                         0x01,                                                       // first piece only
                         0x01,                                                       // sent by the host
                         0xDE,         0xAD,         0xBE};
    EXPECT_EQ(frame.toBytes(), expected);
}

TEST(RawEthernetFrame, AnExplicitPayloadLengthIsWrittenAsGiven)
{
    RawEthernetFrame frame;
    frame.payload = {1, 2};
    // The given size wins over the two bytes really there. At offsets 18 and 19 it appears low
    // byte first, as 01 05.
    frame.payloadLength = 0x0501;
    const auto bytes = frame.toBytes();
    EXPECT_EQ(bytes[18], 0x01);
    EXPECT_EQ(bytes[19], 0x05);
}

TEST(RawEthernetFrame, ReadsBackWhatItWrites)
{
    RawEthernetFrame sent;
    sent.destination = hostMac;
    sent.source = deviceMac;
    sent.ethertype = RawEthernetFrame::deviceToHost;
    // The largest packet number that the two-byte field holds.
    sent.sequence = 65535;
    sent.firstFragment = false;
    sent.lastFragment = true;
    sent.payload = Bytes(1490, 0x5A);
    const RawEthernetFrame received(sent.toBytes());
    EXPECT_FALSE(received.decodeError);
    EXPECT_EQ(received.destination, hostMac);
    EXPECT_EQ(received.source, deviceMac);
    EXPECT_EQ(received.ethertype, RawEthernetFrame::deviceToHost);
    EXPECT_EQ(received.marker, RawEthernetFrame::frameMarker);
    // Never set on the sent frame: the writer filled it in from the 1490 payload bytes.
    EXPECT_EQ(received.payloadLength, 1490);
    EXPECT_EQ(received.sequence, 65535);
    EXPECT_FALSE(received.firstFragment);
    EXPECT_TRUE(received.lastFragment);
    EXPECT_EQ(received.payload, sent.payload);
}

TEST(RawEthernetFrame, APaddedMinimumFrameKeepsOnlyThePayloadItAnnounces)
{
    RawEthernetFrame sent;
    sent.payload = {0xAA, 0x1B, 0xA1, 0x44};
    auto bytes = sent.toBytes();
    // Ethernet pads short frames to 60 bytes before the checksum. Header and payload make 28, so
    // 32 zero bytes follow, and only the announced size of 4 tells them from payload.
    bytes.resize(60, 0x00);
    const RawEthernetFrame received(bytes);
    EXPECT_EQ(received.payload, sent.payload);
}

TEST(RawEthernetFrame, ASizeBeyondTheReceivedBytesKeepsThePayloadAsReceived)
{
    RawEthernetFrame sent;
    sent.payload = {1, 2, 3};
    // The opposite of padding: 200 bytes are announced and 3 arrive. The reader keeps both facts,
    // so a caller can see the mismatch by comparing them.
    sent.payloadLength = 200;
    const RawEthernetFrame received(sent.toBytes());
    EXPECT_EQ(received.payloadLength, 200);
    EXPECT_EQ(received.payload, (Bytes{1, 2, 3}));
}

TEST(RawEthernetFrame, FlagBitThreeIsTheDevicesHalfFullIndication)
{
    auto bytes = RawEthernetFrame().toBytes();
    // Offset 22 is the flags byte. 0x0A sets the half-full bit and the last-piece bit and leaves
    // bit 0, the first piece, clear, so each flag must be read by itself.
    bytes[22] = 0x08 | 0x02;
    const RawEthernetFrame received(bytes);
    EXPECT_TRUE(received.deviceBufferHalfFull);
    EXPECT_FALSE(received.firstFragment);
    EXPECT_TRUE(received.lastFragment);
}

TEST(RawEthernetFrame, AFrameShorterThanTheHeaderIsAnError)
{
    // 14 bytes is an Ethernet header alone, and 23 is one byte short of the full header. A failed
    // read sets decodeError and leaves the earlier payload {7} as it was.
    for (size_t size : {0, 1, 14, 23}) {
        SCOPED_TRACE(size);
        RawEthernetFrame frame;
        frame.payload = {7};
        EXPECT_FALSE(frame.fromBytes(Bytes(size, 0xFF)));
        EXPECT_TRUE(frame.decodeError);
        EXPECT_EQ(frame.payload, Bytes{7});
    }
    RawEthernetFrame frame;
    // A bare header is enough. Ethertype and marker are zero here and the read still succeeds, so
    // success says nothing about whether the frame belongs to this protocol.
    EXPECT_TRUE(frame.fromBytes(Bytes(24, 0)));
    EXPECT_FALSE(frame.decodeError);
    EXPECT_TRUE(frame.payload.empty());
}

} // namespace
} // namespace zarorv

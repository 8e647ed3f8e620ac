/*
 * Tests how RawEthernetFramer cuts outgoing writes into frames and joins incoming pieces into
 * packets. The sending tests queue writes with addOutgoing, then drain and decode the frames. The
 * receiving tests encode frames as the device would send them and pass them to addIncomingFrame,
 * whose result tells whether bytes of whole packets are waiting for takeIncomingBytes. A framer
 * carries sequence, queue and reassembly state from call to call, so tests and filter rows start
 * with a fresh one.
 */
#include "tests/zarorv/transports/raw_ethernet_test_macs.hpp"
#include "zarorv/transports/raw_ethernet_framer.hpp"

#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::deviceMac;
using test::hostMac;
using Bytes = std::vector<uint8_t>;

// Differs from hostMac in the last byte only (0x66 instead of 0x55), so a filter that compared
// just part of the address would let it through.
const MacAddress otherHostMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x66};
// Differs from deviceMac only in the last argument, 0x04 instead of 0x03.
const MacAddress otherDeviceMac = makerMac(0x01, 0x02, 0x04);

// Values count up from start and wrap after 255, so counting(100, 100) carries on where
// counting(100, 0) stops, and missing or swapped bytes show up in a comparison.
Bytes counting(size_t size, uint8_t start = 0)
{
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

RawEthernetFramer hostFramer()
{
    RawEthernetFramer framer;
    framer.localAddress = hostMac;
    framer.deviceAddress = deviceMac;
    return framer;
}

// Empties the framer's outgoing queue, so a test has to keep the returned list: a second call
// finds nothing left.
std::vector<RawEthernetFrame> takeFrames(RawEthernetFramer& framer)
{
    std::vector<RawEthernetFrame> frames;
    for (const auto& bytes : framer.takeOutgoingFrames())
        frames.emplace_back(bytes);
    return frames;
}

// A piece of a packet the device sends to the host.
Bytes devicePiece(uint16_t sequence, bool first, bool last, const Bytes& payload)
{
    // Every field is set here, so a test controls exactly which packet a piece claims to belong to
    // and whether it opens or closes it.
    RawEthernetFrame frame;
    frame.destination = hostMac;
    frame.source = deviceMac;
    frame.ethertype = RawEthernetFrame::deviceToHost;
    frame.sequence = sequence;
    frame.firstFragment = first;
    frame.lastFragment = last;
    frame.payload = payload;
    return frame.toBytes();
}

TEST(RawEthernetFramer, ALongWriteIsCutIntoPiecesOfOnePacket)
{
    auto framer = hostFramer();
    const auto bytes = counting(3000);
    framer.addOutgoing(bytes, true);
    const auto frames = takeFrames(framer);
    ASSERT_EQ(frames.size(), 3u);
    struct Expected {
        size_t size;
        bool first;
        bool last;
    };
    // A frame holds at most 1490 payload bytes, so 3000 bytes become 1490 + 1490 + 20. The middle
    // piece carries neither flag.
    const Expected expected[] = {{1490, true, false}, {1490, false, false}, {20, false, true}};
    Bytes joined;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].payload.size(), expected[i].size);
        EXPECT_EQ(frames[i].firstFragment, expected[i].first);
        EXPECT_EQ(frames[i].lastFragment, expected[i].last);
        // The sequence numbers packets, not frames: all three pieces keep number 0, which is how a
        // receiver knows that they belong together.
        EXPECT_EQ(frames[i].sequence, 0);
        EXPECT_EQ(frames[i].source, hostMac);
        EXPECT_EQ(frames[i].destination, deviceMac);
        EXPECT_EQ(frames[i].ethertype, RawEthernetFrame::hostToDevice);
        joined.insert(joined.end(), frames[i].payload.begin(), frames[i].payload.end());
    }
    EXPECT_EQ(joined, bytes);
    EXPECT_TRUE(framer.takeOutgoingFrames().empty());
}

TEST(RawEthernetFramer, ShortWritesShareAFrameUntilOneNoLongerFits)
{
    auto framer = hostFramer();
    framer.addOutgoing(counting(100, 0), true);
    framer.addOutgoing(counting(100, 100), true);
    // The first two writes fill 200 bytes of a frame. Adding 1400 would make 1600, over the limit
    // of 1490, so this write starts a new frame instead of being split across both.
    framer.addOutgoing(counting(1400), true);
    const auto frames = takeFrames(framer);
    ASSERT_EQ(frames.size(), 2u);
    // The two short writes lie back to back with nothing marking the border between them: 0 to 99,
    // then 100 to 199.
    EXPECT_EQ(frames[0].payload, counting(200));
    EXPECT_EQ(frames[0].sequence, 0);
    EXPECT_TRUE(frames[0].firstFragment && frames[0].lastFragment);
    EXPECT_EQ(frames[1].payload, counting(1400));
    // The second frame is a packet of its own, so it takes the next number and carries both flags.
    EXPECT_EQ(frames[1].sequence, 1);
    EXPECT_TRUE(frames[1].firstFragment && frames[1].lastFragment);
}

TEST(RawEthernetFramer, AWriteFillingAFrameExactlyStillJoinsIt)
{
    auto framer = hostFramer();
    framer.addOutgoing(counting(1000), true);
    // 1000 + 490 is exactly 1490: the limit itself still fits.
    framer.addOutgoing(counting(490), true);
    EXPECT_EQ(takeFrames(framer).size(), 1u);
}

TEST(RawEthernetFramer, PiecesOfOnePacketAreJoined)
{
    auto framer = hostFramer();
    // The result stays false until the last piece arrives, because an unfinished packet has no
    // bytes to hand out.
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(7, true, false, counting(1490))));
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(7, false, false, counting(1490, 1))));
    EXPECT_TRUE(framer.addIncomingFrame(devicePiece(7, false, true, counting(20, 2))));
    // The pieces start at 0, 1 and 2, so joining them in the wrong order would give different
    // bytes.
    Bytes expected = counting(1490);
    for (const auto& part : {counting(1490, 1), counting(20, 2)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(framer.takeIncomingBytes(), expected);
    EXPECT_TRUE(framer.takeIncomingBytes().empty());
}

TEST(RawEthernetFramer, APieceOfAnotherPacketDiscardsTheReassembly)
{
    auto framer = hostFramer();
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(7, true, false, counting(10))));
    // Number 8 breaks packet 7 and, lacking the first flag, cannot open a packet of its own, so
    // nothing is being assembled afterwards.
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(8, false, false, counting(10))));
    // The packet it broke can no longer complete.
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(7, false, true, counting(10))));
    EXPECT_TRUE(framer.takeIncomingBytes().empty());
}

TEST(RawEthernetFramer, PiecesWithoutAFirstPieceAreDropped)
{
    auto framer = hostFramer();
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(3, false, false, counting(10))));
    // Even a last piece with the matching number delivers nothing, as no first piece ever opened
    // packet 3.
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(3, false, true, counting(10))));
    EXPECT_TRUE(framer.takeIncomingBytes().empty());
}

TEST(RawEthernetFramer, ANewFirstPieceRestartsTheReassembly)
{
    auto framer = hostFramer();
    framer.addIncomingFrame(devicePiece(1, true, false, counting(10)));
    // A first piece needs no finished predecessor: the ten bytes of packet 1 are dropped, and only
    // the bytes of packet 2 come out.
    framer.addIncomingFrame(devicePiece(2, true, false, counting(5, 50)));
    EXPECT_TRUE(framer.addIncomingFrame(devicePiece(2, false, true, counting(5, 60))));
    Bytes expected = counting(5, 50);
    const auto tail = counting(5, 60);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(framer.takeIncomingBytes(), expected);
}

TEST(RawEthernetFramer, WholePacketsWaitTogetherUntilTaken)
{
    auto framer = hostFramer();
    EXPECT_TRUE(framer.addIncomingFrame(devicePiece(1, true, true, counting(3))));
    // A frame that completes nothing still says bytes are waiting.
    EXPECT_TRUE(framer.addIncomingFrame(devicePiece(2, true, false, counting(3))));
    EXPECT_TRUE(framer.addIncomingFrame(devicePiece(3, true, true, counting(2, 9))));
    // Packets 1 and 3 come out in order of arrival. The three bytes of packet 2 are absent,
    // because the first piece of packet 3 replaced that unfinished reassembly.
    EXPECT_EQ(framer.takeIncomingBytes(), (Bytes{0, 1, 2, 9, 10}));
}

TEST(RawEthernetFramer, AReassemblyGrowingPastTheLargestPacketIsDiscarded)
{
    auto framer = hostFramer();
    framer.addIncomingFrame(devicePiece(4, true, false, counting(1490)));
    size_t assembled = 1490;
    // With a limit of 65542 bytes the loop stops at 43 pieces, 64070 bytes, since a 44th would
    // make 65560.
    while (assembled + 1490 <= RawEthernetFramer::maxReassembly) {
        framer.addIncomingFrame(devicePiece(4, false, false, counting(1490)));
        assembled += 1490;
    }
    // One more piece would pass 65535 + 7 bytes: the reassembly goes, the last piece finds none.
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(4, false, false, counting(1490))));
    EXPECT_FALSE(framer.addIncomingFrame(devicePiece(4, false, true, counting(1))));
    EXPECT_TRUE(framer.takeIncomingBytes().empty());
}

TEST(RawEthernetFramer, AReassemblyOfExactlyTheLargestPacketCompletes)
{
    auto framer = hostFramer();
    // 65542 / 1490 gives 43 full pieces, or 64070 bytes. The last piece then brings the remaining
    // 1472 and lands exactly on the limit, which is still allowed.
    const size_t pieces = RawEthernetFramer::maxReassembly / 1490;
    framer.addIncomingFrame(devicePiece(4, true, false, counting(1490)));
    for (size_t i = 1; i < pieces; ++i)
        framer.addIncomingFrame(devicePiece(4, false, false, counting(1490)));
    const size_t rest = RawEthernetFramer::maxReassembly - pieces * 1490;
    EXPECT_TRUE(framer.addIncomingFrame(devicePiece(4, false, true, counting(rest))));
    EXPECT_EQ(framer.takeIncomingBytes().size(), RawEthernetFramer::maxReassembly);
}

TEST(RawEthernetFramer, ARuntIsDropped)
{
    auto framer = hostFramer();
    auto bytes = devicePiece(1, true, true, {});
    // The frame has no payload to spare, so losing a single byte is enough to have it refused.
    bytes.pop_back();
    EXPECT_FALSE(framer.addIncomingFrame(bytes));
}

struct FramerFilterCase {
    std::string name;
    uint16_t ethertype;
    MacAddress destination;
    MacAddress source;
    bool acceptAnySource;
    bool accepted;
};

TEST(RawEthernetFramer, ReceiveFilter)
{
    // The rows with acceptAnySource off vary one field against the accepted first row. The last
    // two show that the flag lifts the source check alone: a frame for another host is still
    // refused.
    const FramerFilterCase cases[] = {
        {"from the device to us", RawEthernetFrame::deviceToHost, hostMac, deviceMac, false, true},
        {"broadcast from the device", RawEthernetFrame::deviceToHost, broadcastMac, deviceMac, false, true},
        {"host-to-device ethertype", RawEthernetFrame::hostToDevice, hostMac, deviceMac, false, false},
        {"another ethertype", 0x0800, hostMac, deviceMac, false, false},
        {"to another host", RawEthernetFrame::deviceToHost, otherHostMac, deviceMac, false, false},
        {"from another device", RawEthernetFrame::deviceToHost, hostMac, otherDeviceMac, false, false},
        {"from another device while any source goes", RawEthernetFrame::deviceToHost, hostMac, otherDeviceMac, true,
         true},
        {"to another host while any source goes", RawEthernetFrame::deviceToHost, otherHostMac, otherDeviceMac, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto framer = hostFramer();
        framer.acceptAnySource = c.acceptAnySource;
        RawEthernetFrame frame;
        frame.ethertype = c.ethertype;
        frame.destination = c.destination;
        frame.source = c.source;
        frame.payload = {1, 2, 3};
        EXPECT_EQ(framer.addIncomingFrame(frame.toBytes()), c.accepted);
        // Checks the bytes as well as the result, so a refused frame must also leave nothing
        // behind.
        EXPECT_EQ(framer.takeIncomingBytes().size(), c.accepted ? 3u : 0u);
    }
}

} // namespace
} // namespace zarorv

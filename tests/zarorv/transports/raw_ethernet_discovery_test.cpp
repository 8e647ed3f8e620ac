/*
 * Checks both halves of discovery over raw Ethernet without a network: the bytes of the request,
 * and the reading of answers from a received frame. The simulator's own encoders build the
 * answers, so the reader is tested against a separate implementation of the format. A frame yields
 * one answer for each serial reply it carries, provided it is addressed to the asking adapter or
 * to everyone.
 */
#include "devsim/ethernet/ethernet_frame.hpp"
#include "devsim/sim/replies.hpp"
#include "devsim/wire/device_packet.hpp"
#include "devsim/wire/host_packet.hpp"
#include "tests/zarorv/transports/raw_ethernet_test_macs.hpp"
#include "zarorv/transports/raw_ethernet_discovery.hpp"
#include "zarorv/transports/raw_ethernet_frame.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace zarorv {
namespace {

using test::deviceMac;
using Bytes = std::vector<uint8_t>;

// The adapter that asks: the source of the request and, by default, the destination of the
// answers.
const MacAddress adapterMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

// The address is the same for every serial, so answers in these tests differ by serial alone.
zar::devsim::device_profile discoveredProfile(const std::string& serial)
{
    zar::devsim::device_profile p;
    p.serial = serial;
    p.mac = deviceMac;
    p.pcb_serial = "PCB-1";
    return p;
}

// A device's frame holding the given packets' bytes, as the simulated device sends it.
Bytes answerFrame(const Bytes& stream, const MacAddress& to = adapterMac)
{
    zar::devsim::ethernet_frame frame;
    frame.destination = to;
    frame.source = deviceMac;
    frame.payload = stream;
    return zar::devsim::device_frame_bytes(frame);
}

// The innermost layer of an answer: a serial reply inside a device packet. answerFrame puts the
// Ethernet frame around it.
Bytes serialAnswer(const std::string& serial)
{
    return zar::devsim::device_packet(zar::devsim::command_network,
                                      zar::devsim::serial_reply(discoveredProfile(serial)));
}

TEST(RawEthernetDiscovery, TheRequestIsABroadcastSerialNumberCommandOf28Bytes)
{
    // In order: the broadcast destination, the adapter as source, ethertype CA B1, the marker,
    // payload size 4 and packet number 0 with their low bytes first, 03 for a first and last piece
    // in one, and 01 for sent by the host. These 24 bytes are followed by the four-byte command.
    const Bytes expected{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0xCA, 0xB1,
                         0xAA, 0xAA, 0x55, 0x55, 0x04, 0x00, 0x00, 0x00, 0x03, 0x01, 0xAA, 0x1B, 0xA1, 0x44};
    EXPECT_EQ(discoveryRequest(adapterMac), expected);
}

TEST(RawEthernetDiscovery, AnAnswerGivesTheSerialAndTheSendersAddress)
{
    const auto answers = readDiscoveryAnswers(answerFrame(serialAnswer("TV1234")), adapterMac);
    EXPECT_EQ(answers, (std::vector<DiscoveryAnswer>{{"TV1234", deviceMac}}));
}

TEST(RawEthernetDiscovery, EveryAnswerInAFrameCounts)
{
    // Two packets back to back in one payload: the reader has to go on after the first. Both
    // answers carry the same address, since it comes from the frame.
    Bytes stream = serialAnswer("TV1234");
    const auto second = serialAnswer("TV1235");
    stream.insert(stream.end(), second.begin(), second.end());
    const auto answers = readDiscoveryAnswers(answerFrame(stream), adapterMac);
    EXPECT_EQ(answers, (std::vector<DiscoveryAnswer>{{"TV1234", deviceMac}, {"TV1235", deviceMac}}));
}

TEST(RawEthernetDiscovery, OtherFramesGiveNoAnswer)
{
    // A packet on the same network channel as a serial answer, so only its content tells them
    // apart.
    const Bytes versions = zar::devsim::device_packet(zar::devsim::command_network, Bytes{0xA3, 1, 4, 2});
    // The cases fail at different depths: the runt is shorter than the 24-byte header, the garbage
    // has a good header but no packet in it, and the first three hold complete packets.
    const struct {
        const char* name;
        Bytes frame;
    } cases[] = {
        {"another reply", answerFrame(versions)},
        {"addressed to another adapter", answerFrame(serialAnswer("TV1234"), {0x02, 0, 0, 0, 0, 9})},
        // Below 16796160 a serial reads as up to eight decimal digits.
        {"a serial of seven characters", answerFrame(serialAnswer("1679615"))},
        {"garbage", answerFrame({0x01, 0x02, 0x03})},
        {"a runt", Bytes(20, 0xFF)},
        {"the request itself", discoveryRequest(adapterMac)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(readDiscoveryAnswers(c.frame, adapterMac).empty());
    }
}

// A broadcast destination is accepted beside the adapter's own address, while a different single
// address is not.
TEST(RawEthernetDiscovery, AnAnswerBroadcastCounts)
{
    EXPECT_EQ(readDiscoveryAnswers(answerFrame(serialAnswer("TV1234"), broadcastMac), adapterMac).size(), 1u);
}

} // namespace
} // namespace zarorv

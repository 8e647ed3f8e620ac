// The encoder with the writers every device uses: whole packets of bus frames.

#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/encoder.hpp"
#include "zarorv/link/packetizer.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::hex;
using NetID = Network::NetID;

struct PacketCase {
    const char* name;
    // A builder, not a message: the table holds a plain pointer and each case makes its own
    // message when it runs.
    std::shared_ptr<Message> (*message)();
    std::string packet;
};

std::shared_ptr<Message> sampleCanFrame()
{
    auto frame = std::make_shared<CANMessage>();
    frame->network = Network(NetID::DWCAN_01);
    frame->arbitrationId = 0x123;
    frame->data = {0x11, 0x22};
    return frame;
}

std::shared_ptr<Message> ethernetFrame()
{
    auto frame = std::make_shared<EthernetMessage>();
    frame->network = Network(NetID::ETHERNET_01);
    // Keeps the ten bytes as they are: the expected packet goes from 0A, the last of them,
    // straight to its closing byte 41.
    frame->noPadding = true;
    frame->data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    return frame;
}

std::shared_ptr<Message> linFrame()
{
    auto frame = std::make_shared<LINMessage>();
    frame->network = Network(NetID::LIN_01);
    frame->id = 0x10;
    frame->frameKind = LINFrameKind::HeaderAndData;
    frame->data = {1, 2};
    return frame;
}

class StandardWriters : public testing::TestWithParam<PacketCase> {};

// Packetizer and encoder report to the same recorder, so the last check fails if either one
// complains about a packet that was still built.
TEST_P(StandardWriters, EncodeTheWholePacket)
{
    test::ReportRecorder recorder;
    Packetizer packetizer(recorder.function());
    Encoder encoder(recorder.function());
    std::vector<uint8_t> out;
    ASSERT_TRUE(encoder.encode(packetizer, out, GetParam().message()));
    EXPECT_EQ(hex(out), GetParam().packet);
    EXPECT_TRUE(recorder.take().empty());
}

// In the Ethernet row 1A is 26, the size of the whole packet; in the two 14-byte rows that byte is
// 0F, one more than the size. In the LIN row the identifier 0x10 gains its parity bit and becomes
// 50, and FC is the inverted sum of the data, 0xFF - (1 + 2).
INSTANTIATE_TEST_SUITE_P(
    Frames, StandardWriters,
    testing::Values(PacketCase{"Can", sampleCanFrame, "AA 0C 0F 00 01 00 81 00 00 24 60 02 11 22"},
                    PacketCase{"EthernetThroughTheTransmitWrapper", ethernetFrame,
                               "AA 0C 1A 00 09 02 0A 00 00 00 00 0E 5D 00 00 01 02 03 04 05 06 07 08 09 0A 41"},
                    PacketCase{"Lin", linFrame, "AA 0C 0F 00 10 00 00 86 00 00 50 01 02 FC"}),
    caseName);

} // namespace
} // namespace zarorv

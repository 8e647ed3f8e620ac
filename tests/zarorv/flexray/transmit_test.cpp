/*
 * Checks how the extension's transmitHook sorts outgoing traffic. It returns true to let a frame
 * go its normal way and false once it has dealt with the frame itself, and then `success` tells
 * whether the frame was sent. A FlexRay frame goes to the controller of its network, which writes
 * the data into the transmit buffers that match it.
 */
#include "tests/zarorv/flexray/flexray_sim.hpp"
#include "zarorv/messages/flexray_message.hpp"

namespace zarorv {
namespace {

using namespace test;
using FlexRay::MessageBuffer;
using zar::devsim::byte_vector;

std::shared_ptr<MessageBuffer> slotBuffer(uint16_t bufferIndex, bool transmit = true, bool channelB = false)
{
    auto buffer = std::make_shared<MessageBuffer>();
    buffer->isTransmit = transmit;
    buffer->frameId = 3;
    buffer->channelA = true;
    buffer->channelB = channelB;
    // Base cycle and repetition equal those of frameFor, as does slot 3, so by default a buffer
    // and a frame match.
    buffer->baseCycle = 1;
    buffer->cycleRepetition = 4;
    buffer->payloadLength = 6;
    buffer->bufferIndex = bufferIndex;
    return buffer;
}

std::shared_ptr<FlexRayMessage> frameFor(Network::NetID netid, uint16_t slot = 3)
{
    auto frame = std::make_shared<FlexRayMessage>();
    frame->network = Network(netid);
    frame->slotId = slot;
    frame->cycle = 1;
    frame->cycleRepetition = 4;
    frame->channel = FlexRayChannel::A;
    frame->data = {1, 2, 3, 4, 5, 6, 7, 8};
    return frame;
}

TEST(FlexRayTransmit, writesTheFrameIntoEveryMatchingTransmitBuffer)
{
    FlexRaySim sim;
    // Buffers 2 and 9 match. Buffer 4 only receives, and buffer 5 sends on both channels while the
    // frame is for channel A alone.
    sim.controller().messageBuffers = {slotBuffer(2), slotBuffer(4, false), slotBuffer(5, true, true), slotBuffer(9)};
    bool success = false;
    EXPECT_FALSE(sim.extension.transmitHook(frameFor(Network::NetID::FLEXRAY_01), success));
    EXPECT_TRUE(success);
    const auto data = sim.eray().buffer_data();
    // 6 bytes and (6 AND 3) more: two words, the frame's bytes cut to them.
    const byte_vector expected{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at(2), expected);
    EXPECT_EQ(data.at(9), expected);
}

TEST(FlexRayTransmit, leavesOtherTrafficItsNormalWay)
{
    FlexRaySim sim;
    auto can = std::make_shared<Frame>();
    can->network = Network(Network::NetID::DWCAN_01);
    // Starts as true and must stay true: for traffic it passes on, the hook leaves the flag as it
    // was.
    bool success = true;
    EXPECT_TRUE(sim.extension.transmitHook(can, success));
    EXPECT_TRUE(success);
    EXPECT_TRUE(sim.extension.transmitHook(nullptr, success));
}

TEST(FlexRayTransmit, swallowsAFlexRayFrameNoControllerSends)
{
    FlexRaySim sim;
    sim.controller().messageBuffers = {slotBuffer(2)};
    struct Case {
        const char* name;
        std::shared_ptr<Frame> frame;
    };
    // A plain Frame on a FlexRay network is still taken off the normal way, although it cannot be
    // sent.
    auto plain = std::make_shared<Frame>();
    plain->network = Network(Network::NetID::FLEXRAY_01);
    // The first frame is for slot 4 while the only buffer has slot 3; the second names a network
    // that neither controller serves.
    for (const auto& c : {Case{"no matching buffer", frameFor(Network::NetID::FLEXRAY_01, 4)},
                          Case{"network without a controller", frameFor(Network::NetID::FLEXRAY_01A)},
                          Case{"not a FlexRay frame", plain}}) {
        SCOPED_TRACE(c.name);
        bool success = true;
        EXPECT_FALSE(sim.extension.transmitHook(c.frame, success));
        EXPECT_FALSE(success);
    }
    // None of the three cases may reach the device.
    EXPECT_EQ(sim.requestsSeen(), 0u);
}

} // namespace
} // namespace zarorv

/*
 * Checks how writeConfiguration brings a controller's buffers into the E-Ray. It enters config,
 * adds key slot buffers the configuration asks for and the list lacks, leaves receive buffers out,
 * puts static buffers before dynamic ones, numbers them and writes their headers. The tests look
 * at both ends: the headers and registers in the simulated E-Ray, and the shared MessageBuffer
 * objects, which come back with changed ids, flags and indexes. The E-Ray stays in config
 * afterwards; makeReady leads on from there.
 */
#include "tests/zarorv/flexray/flexray_sim.hpp"

namespace zarorv {
namespace {

using namespace test;
using namespace zar::devsim;
using FlexRay::MessageBuffer;

constexpr std::uint16_t mrc = 0x300;

std::shared_ptr<MessageBuffer> transmitBuffer(uint16_t frameId, bool dynamic = false, uint8_t payloadLength = 16)
{
    auto buffer = std::make_shared<MessageBuffer>();
    buffer->isTransmit = true;
    buffer->isDynamic = dynamic;
    buffer->frameId = frameId;
    buffer->channelA = true;
    // Counted in bytes, so 16 fills 8 header words of two bytes each.
    buffer->payloadLength = payloadLength;
    buffer->cycleRepetition = 1;
    return buffer;
}

std::uint32_t lastWriteOf(const eray_controller& eray, std::uint16_t address)
{
    // Gives the value that stands after all writes, or 0 for an address that was never written.
    std::uint32_t value = 0;
    for (const auto& write : eray.writes()) {
        if (write.address == address)
            value = write.value;
    }
    return value;
}

TEST(FlexRayConfiguration, ordersKeySlotStaticThenDynamicBuffersAndNumbersThem)
{
    FlexRaySim sim;
    auto& controller = sim.controller();
    controller.configuration.keySlotUsedForSync = true;
    controller.configuration.keySlotId = 5;
    controller.configuration.payloadLengthStatic = 8;
    controller.configuration.connectedToChannelB = true;
    const auto dynamic = transmitBuffer(0, true, 6);
    const auto fixed = transmitBuffer(7);
    auto receive = transmitBuffer(9);
    receive->isTransmit = false;
    // Listed in the wrong order on purpose: the dynamic buffer must end up last, and the receive
    // buffer gets no header.
    controller.messageBuffers = {dynamic, receive, fixed};
    controller.configurationPending = true;

    ASSERT_TRUE(controller.writeConfiguration(2000ms));
    EXPECT_FALSE(controller.configurationPending);
    ASSERT_EQ(controller.messageBuffers.size(), 4u); // the key slot buffer joined
    // The key slot buffer joins at the end of the list, although it takes index 0 in the E-Ray.
    const auto keySlot = controller.messageBuffers.back();
    EXPECT_TRUE(keySlot->isSync);
    EXPECT_TRUE(keySlot->channelA && keySlot->channelB);
    // payloadLengthStatic 8 counts words, which makes 16 bytes.
    EXPECT_EQ(keySlot->payloadLength, 16);

    const auto eray = sim.eray();
    EXPECT_EQ(eray.state(), poc_config);
    // The pair of 1s enters config and 12 follows. No 2 is sent, as making ready is not part of
    // writing.
    EXPECT_EQ(eray.commands(), (std::vector<std::uint8_t>{1, 1, 12}));
    // Two static buffers, and index 2 as the last of three buffers.
    EXPECT_EQ(lastWriteOf(eray, mrc), 2u | 0x8000u | (2u << 16));
    ASSERT_EQ(eray.headers().size(), 3u);
    EXPECT_EQ(eray.headers().at(0).wrhs1 & 0x7FF, 5u);
    // A sync frame, id 5, 8 words.
    EXPECT_EQ(eray.headers().at(0).wrhs2, 0x42Eu | (8u << 16));
    EXPECT_EQ(eray.headers().at(1).wrhs1 & 0x7FF, 7u);
    // The dynamic buffer came with frame id 0 and gets 0x400 plus its index 2. The new id is also
    // stored in the caller's buffer.
    EXPECT_EQ(eray.headers().at(2).wrhs1 & 0x7FF, 0x402u);
    EXPECT_EQ(dynamic->frameId, 0x402);
    // Data sections from (3 + 1) * 4 words on, each the payload in whole words.
    EXPECT_EQ(eray.headers().at(0).wrhs3, 16u);
    // Data offsets count words of four bytes, unlike the header's payload length: 16 bytes take 4
    // words, so 16 + 4 = 20 and 20 + 4 = 24.
    EXPECT_EQ(eray.headers().at(1).wrhs3, 20u);
    EXPECT_EQ(eray.headers().at(2).wrhs3, 24u);
    EXPECT_EQ((std::vector<uint16_t>{keySlot->bufferIndex, fixed->bufferIndex, dynamic->bufferIndex}),
              (std::vector<uint16_t>{0, 1, 2}));
}

TEST(FlexRayConfiguration, writesAt128BuffersAndNumbersUnnamedOnes)
{
    FlexRaySim sim;
    auto& controller = sim.controller();
    // Ids run from 10 to 139, except for buffer 3, which comes without one.
    for (uint16_t i = 0; i < 130; ++i)
        controller.messageBuffers.push_back(transmitBuffer(i == 3 ? 0 : static_cast<uint16_t>(i + 10), false, 2));
    ASSERT_TRUE(controller.writeConfiguration(20000ms));
    const auto eray = sim.eray();
    // The two buffers beyond 128 are left out without failing the call. All written ones are
    // static, so the static count is 128 and the last index 127.
    EXPECT_EQ(eray.headers().size(), 128u);
    EXPECT_EQ((lastWriteOf(eray, mrc) >> 16) & 0xFF, 127u);
    EXPECT_EQ(lastWriteOf(eray, mrc) & 0xFF, 128u);
    EXPECT_EQ(eray.headers().at(3).wrhs1 & 0x7FF, 0x403u);
    EXPECT_EQ(controller.messageBuffers[3]->frameId, 0x403);
}

TEST(FlexRayConfiguration, withOnlyReceiveBuffersWritesNoneAndSucceeds)
{
    FlexRaySim sim;
    auto& controller = sim.controller();
    auto receive = transmitBuffer(4);
    receive->isTransmit = false;
    controller.messageBuffers = {receive};
    controller.configuration.syncFramePayloadMultiplex = true;
    ASSERT_TRUE(controller.writeConfiguration(2000ms));
    const auto eray = sim.eray();
    EXPECT_TRUE(eray.headers().empty());
    // No buffers give a static count of 0 and a last index that wraps to 0xFF; bit 26 comes from
    // the multiplex flag.
    EXPECT_EQ(lastWriteOf(eray, mrc), 0x8000u | (0xFFu << 16) | (1u << 26));
    // The multiplex flag by itself adds no second key slot buffer.
    EXPECT_EQ(controller.messageBuffers.size(), 1u);
}

TEST(FlexRayConfiguration, aConfiguredBufferTakesTheKeySlotsPlaceOnEveryRun)
{
    FlexRaySim sim;
    auto& controller = sim.controller();
    controller.configuration.singleSlotEnabled = true;
    controller.configuration.keySlotUsedForStartup = true;
    controller.configuration.keySlotUsedForSync = true;
    controller.configuration.keySlotId = 5;
    controller.configuration.syncFramePayloadMultiplex = true;
    controller.configuration.secondKeySlotId = 6;
    // Has the key slot's id but is marked dynamic. It is turned into the static startup and sync
    // buffer instead of getting a rival with the same id.
    const auto own = transmitBuffer(5, true);
    controller.messageBuffers = {own};

    ASSERT_TRUE(controller.writeConfiguration(2000ms));
    ASSERT_EQ(controller.messageBuffers.size(), 2u); // only the second key slot buffer joined
    EXPECT_FALSE(own->isDynamic);
    EXPECT_TRUE(own->isStartup && own->isSync);
    const auto second = controller.messageBuffers.back();
    EXPECT_EQ(second->frameId, 6);
    // The second key slot sends on channel B only.
    EXPECT_FALSE(second->channelA);
    EXPECT_TRUE(second->channelB);
    auto eray = sim.eray();
    EXPECT_EQ(eray.headers().at(0).wrhs1 & 0x7FF, 5u);
    EXPECT_EQ(eray.headers().at(1).wrhs1 & 0x7FF, 6u);

    // On the second run both key slot ids are in the list already, so writing again must not make
    // it grow.
    ASSERT_TRUE(controller.writeConfiguration(2000ms));
    EXPECT_EQ(controller.messageBuffers.size(), 2u);
}

TEST(FlexRayConfiguration, makeReadyWritesAPendingConfiguration)
{
    FlexRaySim sim(eray_setup{poc_ready});
    auto& controller = sim.controller();
    controller.messageBuffers = {transmitBuffer(7)};
    controller.configurationPending = true;
    ASSERT_TRUE(controller.makeReady(5000ms));
    EXPECT_FALSE(controller.configurationPending);
    const auto eray = sim.eray();
    EXPECT_EQ(eray.headers().size(), 1u);
    // A ready E-Ray would normally get no command at all. The pending configuration takes it back
    // to config, is written, and only then does 2 make it ready again.
    EXPECT_EQ(eray.commands(), (std::vector<std::uint8_t>{1, 1, 12, 2}));
    EXPECT_EQ(eray.state(), poc_ready);
}

} // namespace
} // namespace zarorv

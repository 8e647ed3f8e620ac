// Frames the simulated device streams, written without the library's code, come out of the
// library's packetizer and standard readers as they were sent.

#include "devsim/sim/frame_stream.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

namespace devsim = zar::devsim;
using NetID = Network::NetID;

// Decoded timestamps are this many times the sent ones: a frame sent with 4 must arrive with 100.
constexpr uint16_t timestampResolution = 25;

// Carries a stream through ring buffer, packetizer and decoder, as one chain. GoogleTest makes a
// new fixture for each test, so no half-read packet or report passes from one test to the next.
class FrameStream : public testing::Test {
protected:
    // Every message decoded from the stream, fed in chunks of an odd size.
    std::vector<std::shared_ptr<Message>> receive(const devsim::byte_vector& stream)
    {
        // Chunks of this size cut packets at arbitrary places. A stream of 10000 bytes is fed as
        // 4093, 4093 and 1814, and a packet cut at the end of one chunk has to be completed from
        // the next.
        constexpr size_t chunk = 4093;
        std::vector<std::shared_ptr<Message>> messages;
        for (size_t offset = 0; offset < stream.size(); offset += chunk) {
            EXPECT_TRUE(ring.write(stream.data() + offset, std::min(chunk, stream.size() - offset)));
            packetizer.input(ring);
            for (const auto& packet : packetizer.output()) {
                std::shared_ptr<Message> message;
                // A packet that does not decode is left out without a failure here. The tests
                // notice it because they compare the number of messages.
                if (decoder.decode(message, packet))
                    messages.push_back(message);
            }
        }
        return messages;
    }

    test::ReportRecorder recorder;
    RingBuffer ring{524288};
    Packetizer packetizer{recorder.function()};
    Decoder decoder{recorder.function(), MessageReaders::standard()};
};

TEST_F(FrameStream, CanFramesArriveAsSent)
{
    const auto sent = devsim::sample_can_frames(3000, 7);
    const auto received = receive(devsim::stream_of(static_cast<uint16_t>(NetID::DWCAN_02), sent));
    // Has to stop the test on a mismatch, since the loop indexes both lists with the same i. That
    // pairing also checks the order of the frames.
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        // A message of another type gives null here, and the assertion below stops the test before
        // it is used.
        const auto frame = std::dynamic_pointer_cast<CANMessage>(received[i]);
        ASSERT_TRUE(frame) << i;
        const auto& expected = sent[i];
        EXPECT_EQ(frame->arbitrationId, expected.id) << i;
        EXPECT_EQ(frame->extendedId, expected.extended) << i;
        EXPECT_EQ(frame->remote, expected.remote) << i;
        EXPECT_EQ(frame->canFd, expected.fd) << i;
        EXPECT_EQ(frame->bitRateSwitch, expected.bit_rate_switch) << i;
        // The DLC is checked apart from the data because it is a code and not always the length:
        // in CAN FD, 9 stands for 12 bytes.
        EXPECT_EQ(frame->wireDlc, expected.dlc) << i;
        EXPECT_EQ(frame->data, expected.data) << i;
        EXPECT_EQ(frame->timestamp, expected.timestamp * timestampResolution) << i;
        EXPECT_EQ(frame->network.getNetID(), NetID::DWCAN_02) << i;
    }
    // Frames can arrive whole and still cause a report on the way, so the recorder must be empty
    // too.
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(FrameStream, EthernetFramesArriveAsSent)
{
    const auto sent = devsim::sample_ethernet_frames(300, 9);
    const auto received = receive(devsim::stream_of(static_cast<uint16_t>(NetID::ETHERNET_01), sent));
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        const auto frame = std::dynamic_pointer_cast<EthernetMessage>(received[i]);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->data, sent[i].data) << i;
        // The checksum is held apart from the frame's data, so comparing the data alone would not
        // cover it.
        EXPECT_EQ(frame->fcs, sent[i].fcs) << i;
        EXPECT_EQ(frame->timestamp, sent[i].timestamp * timestampResolution) << i;
        EXPECT_EQ(frame->network.getNetID(), NetID::ETHERNET_01) << i;
    }
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(FrameStream, TransmittedFramesKeepTheirDescription)
{
    devsim::can_bus_frame can;
    can.id = 0x555;
    can.dlc = 1;
    can.data = {0x42};
    can.transmitted = true;
    can.description = 0x1234;
    devsim::ethernet_bus_frame ethernet;
    // 60 bytes is the smallest Ethernet frame without its four-byte checksum.
    ethernet.data.assign(60, 0x33);
    ethernet.transmitted = true;
    ethernet.description = 0x0BCD;
    auto stream = devsim::stream_of(static_cast<uint16_t>(NetID::DWCAN_01), {can});
    const auto more = devsim::stream_of(static_cast<uint16_t>(NetID::ETHERNET_01), {ethernet});
    // Joining the streams sends packets of two networks and two message types through one
    // packetizer run. The CAN frame goes first, which is why it is expected at index 0 below.
    stream.insert(stream.end(), more.begin(), more.end());
    const auto received = receive(stream);
    ASSERT_EQ(received.size(), 2u);
    const auto canFrame = std::dynamic_pointer_cast<CANMessage>(received[0]);
    const auto ethernetFrame = std::dynamic_pointer_cast<EthernetMessage>(received[1]);
    ASSERT_TRUE(canFrame);
    ASSERT_TRUE(ethernetFrame);
    EXPECT_TRUE(canFrame->transmitted);
    // The two descriptions differ, so a value handed to the wrong frame would show.
    EXPECT_EQ(canFrame->description, 0x1234);
    EXPECT_TRUE(ethernetFrame->transmitted);
    EXPECT_EQ(ethernetFrame->description, 0x0BCD);
}

} // namespace
} // namespace zarorv

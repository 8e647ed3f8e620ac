// The simulated device builds its replies without the library's code; the library's packetizer and
// decoder must turn them into the messages and fields the decodedProfile describes.

#include "devsim/sim/simulated_device.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/link/encoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"
#include "zarorv/messages/component_versions_message.hpp"
#include "zarorv/messages/serial_number_message.hpp"
#include "zarorv/messages/version_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

namespace devsim = zar::devsim;
using Bytes = std::vector<uint8_t>;
using Versions = std::vector<std::optional<DeviceAppVersion>>;

// Holds a present and an absent version, and a valid and an invalid component, so the tests see
// that gaps and invalid entries survive decoding.
devsim::device_profile decodedProfile()
{
    devsim::device_profile p;
    p.serial = "TV1234";
    p.model = "cross-test device";
    p.mac = {0x02, 0x00, 0x5A, 0x10, 0x20, 0x30};
    p.pcb_serial = "PCB-0042";
    p.versions = {devsim::app_version{4, 2}, std::nullopt};
    p.further_version = devsim::app_version{3, 7};
    p.components = {{true, 0x11, 2, 0x83, 0x00010203, 0xDEADBEEF}, {false, 0, 0, 0x59, 0x105, 7}};
    return p;
}

// The library's side of a link to a simulated device, without threads: requests go through the
// encoder, replies through the ring buffer, packetizer and decoder.
class SimulatorToDecoderTest : public testing::Test {
protected:
    // TEST_F needs a default constructor. Delegating lets a derived fixture pass another profile
    // through the constructor below.
    SimulatorToDecoderTest() : SimulatorToDecoderTest(decodedProfile()) {}
    explicit SimulatorToDecoderTest(devsim::device_profile p)
        : device(std::move(p)), packetizer(recorder.function()), encoder(recorder.function()),
          decoder(recorder.function()), received(4096)
    {}

    // The messages decoded from the device's answer, delivered in chunks of `chunk` bytes.
    std::vector<std::shared_ptr<Message>> request(uint8_t command, const Bytes& arguments = {}, size_t chunk = 4096)
    {
        // Encodes one command, lets the device answer it at once, then feeds the answer through
        // the receiving side piece by piece.
        Bytes wire;
        EXPECT_TRUE(encoder.encodeCommand(packetizer, wire, command, arguments));
        const auto reply = device.receive(wire);
        std::vector<std::shared_ptr<Message>> messages;
        // The last chunk may be shorter than the others. `chunk` must not be zero, or the offset
        // would never advance.
        for (size_t offset = 0; offset < reply.size(); offset += chunk) {
            const size_t size = std::min(chunk, reply.size() - offset);
            EXPECT_TRUE(received.write(reply.data() + offset, size));
            // The output is collected after each chunk. A packet cut by a chunk's end has to wait
            // inside the packetizer until the rest arrives, so most rounds give no packet when
            // bytes come singly.
            packetizer.input(received);
            for (const auto& packet : packetizer.output()) {
                std::shared_ptr<Message> message;
                if (decoder.decode(message, packet))
                    messages.push_back(message);
            }
        }
        // Encoder, packetizer and decoder share one recorder, so this one check covers a report
        // from any of them.
        EXPECT_TRUE(recorder.take().empty());
        return messages;
    }

    // Gives null both for a wrong number of messages and for a message of another type, so the
    // caller's ASSERT_TRUE covers both.
    template <class M>
    std::shared_ptr<M> only(const std::vector<std::shared_ptr<Message>>& messages)
    {
        EXPECT_EQ(messages.size(), 1u);
        return messages.size() == 1 ? std::dynamic_pointer_cast<M>(messages[0]) : nullptr;
    }

    devsim::simulated_device device;
    // Members are built in the order they are declared, so the recorder must stay above the
    // packetizer, encoder and decoder, which take its function in the constructor.
    test::ReportRecorder recorder;
    Packetizer packetizer;
    Encoder encoder;
    Decoder decoder;
    RingBuffer received;
};

TEST_F(SimulatorToDecoderTest, SerialNumberReply)
{
    // Once the whole reply at a time, once byte by byte. Both rounds use the same packetizer, so
    // the first reply must leave nothing behind that disturbs the second.
    for (size_t chunk : {4096, 1}) {
        const auto serial = only<SerialNumberMessage>(request(0xA1, {}, chunk));
        ASSERT_TRUE(serial) << chunk;
        EXPECT_EQ(serial->command, 0xA1);
        EXPECT_EQ(serial->serial, "TV1234");
        EXPECT_TRUE(serial->hasMacAddress);
        EXPECT_EQ(serial->macAddress, device.profile().mac);
        EXPECT_TRUE(serial->hasPcbSerial);
        EXPECT_EQ(serial->pcbSerial, "PCB-0042");
    }
}

TEST_F(SimulatorToDecoderTest, VersionReplies)
{
    const auto main = only<VersionMessage>(request(0xA3));
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->mainChip);
    // The absent second version keeps its place as an empty entry; dropping it would shift later
    // versions to wrong positions.
    EXPECT_EQ(main->versions, (Versions{DeviceAppVersion{4, 2}, std::nullopt}));

    const auto further = only<VersionMessage>(request(0xA9));
    ASSERT_TRUE(further);
    EXPECT_FALSE(further->mainChip);
    EXPECT_EQ(further->versions, (Versions{DeviceAppVersion{3, 7}}));
}

TEST_F(SimulatorToDecoderTest, ComponentVersionsReply)
{
    const auto reply = only<ComponentVersionsMessage>(request(0xF0, {0x1A, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(reply);
    // The expected list takes over the profile's order and includes the component marked invalid,
    // whose other fields must arrive unchanged too.
    std::vector<ComponentVersion> expected;
    for (const auto& c : device.profile().components)
        expected.push_back({c.valid, c.extra, c.variant, c.identifier, c.version, c.version_extra});
    EXPECT_EQ(reply->versions, expected);
}

TEST_F(SimulatorToDecoderTest, RepliesOfSeveralRequestsArriveInOrder)
{
    // `wire` is reused and appended whole to `requests` after each command. This relies on
    // encodeCommand replacing its content: if it added to it, earlier requests would be sent again
    // and more than three replies would come back.
    Bytes wire;
    Bytes requests;
    for (uint8_t command : {0xA9, 0xA1, 0xA3}) {
        ASSERT_TRUE(encoder.encodeCommand(packetizer, wire, command, {}));
        requests.insert(requests.end(), wire.begin(), wire.end());
    }
    // The device gets the three requests in one piece and its replies are written in one piece, so
    // the packetizer must separate packets that lie directly behind each other.
    const auto reply = device.receive(requests);
    ASSERT_TRUE(received.write(reply));
    packetizer.input(received);
    std::vector<Message::Type> types;
    for (const auto& packet : packetizer.output()) {
        std::shared_ptr<Message> message;
        ASSERT_TRUE(decoder.decode(message, packet));
        types.push_back(message->type);
    }
    // The serial number reply has the type Main51. Both version replies share DeviceVersion, so
    // putting 0xA1 in the middle is what makes a changed order visible.
    EXPECT_EQ(types, (std::vector<Message::Type>{Message::Type::DeviceVersion, Message::Type::Main51,
                                                 Message::Type::DeviceVersion}));
}

class LongVersionListTest : public SimulatorToDecoderTest {
protected:
    // Static because it runs before the base class is built. The gap at index 4 lies inside the
    // list, so a decoder that stops at the first empty entry or skips it gives a different result.
    static devsim::device_profile manyVersions()
    {
        auto p = decodedProfile();
        p.versions.assign(6, devsim::app_version{1, 9});
        p.versions[4].reset();
        return p;
    }

    LongVersionListTest() : SimulatorToDecoderTest(manyVersions()) {}
};

// Uses the same request as the short list. Only the number of versions differs, so the decoder has
// to yield the same kind of message for both packet forms.
TEST_F(LongVersionListTest, MainVersionsBeyondTheShortFormComeInALongPacket)
{
    const auto main = only<VersionMessage>(request(0xA3));
    ASSERT_TRUE(main);
    Versions expected(6, DeviceAppVersion{1, 9});
    expected[4].reset();
    EXPECT_EQ(main->versions, expected);
}

} // namespace
} // namespace zarorv

// The simulated device reads and writes protobuf frames by hand; the library's frames, built with
// the protobuf library, must read the same on both sides.

#include "devsim/sim/client_id_reply.hpp"
#include "devsim/sim/network_mutex.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/messages/client_id_message.hpp"
#include "zarorv/messages/network_mutex_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

namespace devsim = zar::devsim;
using NetID = Network::NetID;

// Strips the outer protobuf frame with the simulator's own parser, checks its header and hands the
// body on for parsing. The checks are EXPECTs because an ASSERT can't be used in a function that
// returns a value; a frame that can't be read gives nullopt, which the caller's ASSERT_TRUE then
// stops on.
std::optional<devsim::mutex_request> asDeviceReads(const std::vector<uint8_t>& data)
{
    const auto request = devsim::protobuf_request_of(data);
    EXPECT_TRUE(request);
    if (!request)
        return std::nullopt;
    EXPECT_EQ(request->proto_id, devsim::network_mutex_proto_id);
    EXPECT_EQ(request->api_command, 2u); // PUT
    return devsim::mutex_request_of(request->body);
}

TEST(ProtobufCross, DeviceReadsTheLockRequest)
{
    std::set<NetID> networks{NetID::LIN_16, NetID::DWCAN_01, NetID::ETHERNET_01};
    // The upper bound is included, so 23 ids are added. Each needs two varint bytes, for example
    // 534 = 4 * 128 + 22 is written 96 04.
    for (uint16_t id = 534; id <= 556; ++id)
        networks.insert(NetID(id));
    const auto request = asDeviceReads(
        NetworkMutexMessage::makeLockRequest(0x12345, NetworkMutexType::Shared, 0xFFFFFFFF, 0xFFFFFFFF, networks));
    ASSERT_TRUE(request);
    std::vector<uint64_t> ids;
    // Walking the same std::set gives the ids in ascending order, the order the request must carry
    // them in.
    for (const NetID id : networks)
        ids.push_back(static_cast<uint64_t>(id));
    devsim::mutex_request expected;
    expected.network_ids = ids;
    expected.client_id = 0x12345;
    expected.priority = 0xFFFFFFFF;
    expected.ttl = 0xFFFFFFFF;
    expected.type = 0;
    EXPECT_EQ(*request, expected);
}

TEST(ProtobufCross, DeviceReadsTheUnlockAllRequest)
{
    // 300 is above 127, so the client id takes two varint bytes (AC 02). Comparing whole structs
    // also shows that fields not set below stay at their defaults.
    const auto request = asDeviceReads(NetworkMutexMessage::makeUnlockAllRequest(300));
    ASSERT_TRUE(request);
    devsim::mutex_request expected;
    expected.client_id = 300;
    expected.global = true;
    expected.release = true;
    EXPECT_EQ(*request, expected);
}

// Hands the payload straight to the decoder as one packet, without a packetizer. A failed decode
// shows as a null message or as a recorded report.
std::shared_ptr<Message> decodeExtended(const devsim::byte_vector& payload)
{
    test::ReportRecorder recorder;
    Decoder decoder(recorder.function());
    std::shared_ptr<Message> message;
    decoder.decode(message, std::make_shared<Packet>(Packet{Network(NetID::EXTENDED_COMMAND), payload}));
    EXPECT_TRUE(recorder.take().empty());
    return message;
}

TEST(ProtobufCross, LibraryReadsTheDevicesLockEvent)
{
    std::vector<uint16_t> networks;
    for (uint16_t id = 520; id <= 570; ++id)
        networks.push_back(id);
    // Network 1 is sent last but must come first in the decoded networks, which are ordered by id.
    networks.push_back(1);
    const auto message =
        std::dynamic_pointer_cast<NetworkMutexMessage>(decodeExtended(devsim::mutex_event(0x0FFFFFFF, 4, networks)));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->event, NetworkMutexEvent::Acquired);
    EXPECT_EQ(message->clientId, 0x0FFFFFFFu);
    EXPECT_EQ(message->networks.size(), networks.size());
    EXPECT_EQ(*message->networks.begin(), NetID::DWCAN_01);
}

TEST(ProtobufCross, LibraryReadsTheDevicesClientId)
{
    // A reply without an id must still decode to a message, with an empty clientId rather than
    // zero.
    for (const std::optional<uint32_t> id : {std::optional<uint32_t>{}, std::optional<uint32_t>{0xABCDEF}}) {
        const auto message = std::dynamic_pointer_cast<ClientIdMessage>(decodeExtended(devsim::client_id_reply(id)));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->clientId, id);
    }
}

} // namespace
} // namespace zarorv

/*
 * Covers the protobuf traffic from the varint up to whole replies. Requests are compared byte for
 * byte: a length-prefixed header, followed by a length-prefixed body if there is one. Replies are
 * assembled by the helpers here, wrapped in an extended 0x41 payload and mostly sent through the
 * Decoder, so that both the resulting message and the reported events can be checked. The closing
 * test feeds cut and damaged payloads straight to readReply.
 */
#include "commands/generic/v1/client_id.pb.h"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/messages/client_id_message.hpp"
#include "zarorv/messages/network_mutex_message.hpp"
#include "zarorv/messages/protobuf/reply.hpp"
#include "zarorv/messages/protobuf/request.hpp"
#include "zarorv/messages/protobuf/varint.hpp"

#include <gtest/gtest.h>
#include <random>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;
using NetID = Network::NetID;
namespace pb = commands::network::v1;

struct VarintCase {
    const char* name;
    uint32_t value;
    Bytes bytes;
};

class Varint : public testing::TestWithParam<VarintCase> {};

TEST_P(Varint, WritesAndReadsTheStandardForm)
{
    Bytes written;
    protobuf::appendVarint(written, GetParam().value);
    EXPECT_EQ(hex(written), hex(GetParam().bytes));

    Bytes followed = GetParam().bytes;
    // A stray byte behind the number shows that reading stops at the first byte with a clear top
    // bit and that the offset moves by the number's own length.
    followed.push_back(0x55);
    size_t offset = 0;
    EXPECT_EQ(protobuf::readVarint(followed, offset), GetParam().value);
    EXPECT_EQ(offset, GetParam().bytes.size());
}

// Seven bits go into each byte, lowest first, with the top bit set while more follow: 300 is 2 *
// 128 + 44, so 44 | 0x80 gives AC and then 02.
INSTANTIATE_TEST_SUITE_P(Values, Varint,
                         testing::Values(VarintCase{"Zero", 0, hex("00")}, VarintCase{"OneByte", 127, hex("7F")},
                                         VarintCase{"TwoBytes", 128, hex("80 01")},
                                         VarintCase{"ThreeHundred", 300, hex("AC 02")},
                                         VarintCase{"ThreeBytes", 16384, hex("80 80 01")},
                                         VarintCase{"Largest", 0xFFFFFFFF, hex("FF FF FF FF 0F")}),
                         caseName);

TEST(Varint, RefusesWhatRunsPastTheBytesOrPast32Bits)
{
    // The first three inputs end before the number does. In the fourth, the 10 in the fifth byte
    // would set bit 32, and the last one needs a sixth byte.
    for (const Bytes& bytes :
         {hex(""), hex("80"), hex("FF FF FF FF"), hex("FF FF FF FF 10"), hex("80 80 80 80 80 01")}) {
        size_t offset = 0;
        EXPECT_FALSE(protobuf::readVarint(bytes, offset)) << hex(bytes);
        // A failed read leaves the offset where it was.
        EXPECT_EQ(offset, 0u);
    }
}

TEST(Varint, LengthPrefixedMessageMustEndInsideTheBytes)
{
    size_t offset = 0;
    // The prefix promises three bytes and two are there. The next read uses the same offset and
    // works only because this failure did not move it.
    EXPECT_FALSE(protobuf::readLengthPrefixed(hex("03 01 02"), offset));
    const Bytes bytes = hex("02 01 02 09");
    const auto message = protobuf::readLengthPrefixed(bytes, offset);
    ASSERT_TRUE(message);
    EXPECT_EQ(hex(Bytes(message->begin(), message->end())), "01 02");
    // One prefix byte and two message bytes; the 09 behind them is left for the next read.
    EXPECT_EQ(offset, 3u);
}

TEST(ProtobufRequest, ClientIdRequestIsTheHeaderAlone)
{
    const auto request = protobuf::makeRequest(common::v1::PROTO_ID_GET_CLIENT_ID, common::v1::PROTO_API_CMD_GET,
                                               commands::generic::v1::ClientId{});
    // An empty body serialises to nothing, and then its length prefix is left out too, rather than
    // sent as 00.
    EXPECT_EQ(hex(request), "08 08 04 10 01 18 01 20 01");
}

TEST(NetworkMutexRequest, LockCarriesEveryFieldEvenAZeroPriority)
{
    // The networks are a set, so 42 and 1 go out in ascending order. The zero priority still
    // appears as 18 00, because the field is marked present.
    const auto request =
        NetworkMutexMessage::makeLockRequest(7, NetworkMutexType::TxExclusive, 0, 0xFFFFFFFF, {NetID(42), NetID(1)});
    // Header {NETWORK_MUTEX, 1, PUT, NONE}; body: packed ids 1 and 42, client 7, priority 0, ttl, type.
    EXPECT_EQ(hex(request), "08 08 03 10 01 18 02 20 01 "
                            "10 0A 02 01 2A 10 07 18 00 20 FF FF FF FF 0F 28 01");
}

TEST(NetworkMutexRequest, UnlockAllCarriesNoNetworksPriorityTtlOrType)
{
    const auto request = NetworkMutexMessage::makeUnlockAllRequest(7);
    EXPECT_EQ(hex(request), "08 08 03 10 01 18 02 20 01 06 10 07 30 01 38 01");

    size_t offset = 0;
    // Called just to move the offset past the header.
    protobuf::readLengthPrefixed(request, offset);
    const auto body = protobuf::readLengthPrefixed(request, offset);
    ASSERT_TRUE(body);
    pb::NetworkMutex mutex;
    ASSERT_TRUE(mutex.ParseFromArray(body->data(), static_cast<int>(body->size())));
    EXPECT_EQ(mutex.network_ids_size(), 0);
    // Presence is what matters here: a field sent as zero would read the same by value but not be
    // absent.
    EXPECT_FALSE(mutex.has_priority() || mutex.has_ttl() || mutex.has_type());
    EXPECT_TRUE(mutex.global() && mutex.release());
}

TEST(NetworkMutexRequest, LongBodyGetsATwoByteLengthPrefix)
{
    std::set<NetID> networks;
    for (uint16_t id = 200; id <= 270; ++id)
        networks.insert(NetID(id));
    const auto request = NetworkMutexMessage::makeLockRequest(1, NetworkMutexType::Shared, 0, 0, networks);
    // 71 ids of two bytes each behind a tag and the length 142 (8E 01), then four scalar fields.
    ASSERT_EQ(request.size(), 9u + 2u + 153u);
    // The body has 153 bytes: 1 for the tag, 2 for the length 142, 142 for the ids and 8 for the
    // scalars. 153 is 128 + 25, hence 99 01.
    EXPECT_EQ(hex(Bytes(request.begin() + 9, request.begin() + 14)), "99 01 0A 8E 01");
}

// Test-side varint, written apart from the library's.
void putVarint(Bytes& out, size_t value)
{
    // 142, for example, leaves 0x8E here and 1 for the final byte.
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<uint8_t>(0x80 | (value & 0x7F)));
    out.push_back(static_cast<uint8_t>(value));
}

void putMessage(Bytes& out, const std::string& bytes)
{
    putVarint(out, bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string header(common::v1::ProtoId id)
{
    // The command and other header fields stay unset; the replies that decode below show that id
    // and version are enough.
    common::v1::ProtoHeader header;
    header.set_proto_id(id);
    header.set_version(1);
    return header.SerializeAsString();
}

// An extended reply 0x41: id, length of the rest, the frame.
Bytes reply(const Bytes& frame)
{
    Bytes payload{0x41, 0x00};
    // Counts the frame alone, not the four bytes in front of it.
    wire::appendU16(payload, static_cast<uint16_t>(frame.size()));
    payload.insert(payload.end(), frame.begin(), frame.end());
    return payload;
}

// Puts a header and a body into one frame, each behind its own length prefix. An empty body still
// gets its 00, unlike in a request.
Bytes reply(common::v1::ProtoId id, const google::protobuf::MessageLite& body)
{
    Bytes frame;
    putMessage(frame, header(id));
    putMessage(frame, body.SerializeAsString());
    return reply(frame);
}

struct Decoded {
    std::shared_ptr<Message> message;
    std::vector<test::ReportRecorder::Entry> reports;
};

Decoded decode(const Bytes& payload)
{
    test::ReportRecorder recorder;
    Decoder decoder(recorder.function());
    Decoded decoded;
    // Replies arrive on the extended command network; the outcome is judged by the message and the
    // reports, not by the return value.
    decoder.decode(decoded.message, std::make_shared<Packet>(Packet{Network(NetID::EXTENDED_COMMAND), payload}));
    decoded.reports = recorder.take();
    return decoded;
}

TEST(ProtobufReply, ClientIdWithAndWithoutTheId)
{
    commands::generic::v1::ClientId body;
    auto empty =
        std::dynamic_pointer_cast<ClientIdMessage>(decode(reply(common::v1::PROTO_ID_GET_CLIENT_ID, body)).message);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->clientId);

    // Setting zero marks the field as present, so the decoded id must be 0 and not empty, unlike
    // in the reply above.
    body.set_client_id(0);
    auto zero =
        std::dynamic_pointer_cast<ClientIdMessage>(decode(reply(common::v1::PROTO_ID_GET_CLIENT_ID, body)).message);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->clientId, 0u);
}

TEST(ProtobufReply, NetworkMutexKeepsThePresentFieldsAndFoldsDuplicateNetworks)
{
    pb::NetworkMutex body;
    body.add_network_ids(pb::DWCAN_02);
    body.add_network_ids(pb::DWCAN_01);
    body.add_network_ids(pb::DWCAN_01);
    body.set_client_id(9);
    body.set_type(pb::FullyExclusive);
    body.set_event(pb::Released);
    body.set_global(true);
    const auto message =
        std::dynamic_pointer_cast<NetworkMutexMessage>(decode(reply(common::v1::PROTO_ID_NETWORK_MUTEX, body)).message);
    ASSERT_TRUE(message);
    // Three ids were added, one of them twice and out of order; the set keeps two.
    EXPECT_EQ(message->networks, (std::set<NetID>{NetID::DWCAN_01, NetID::DWCAN_02}));
    EXPECT_EQ(message->clientId, 9u);
    EXPECT_EQ(message->type, NetworkMutexType::FullyExclusive);
    EXPECT_EQ(message->event, NetworkMutexEvent::Released);
    // Fields missing from the body stay empty instead of turning into zero.
    EXPECT_FALSE(message->priority);
    EXPECT_FALSE(message->ttl);
}

TEST(ProtobufReply, BodyOf128BytesAndMore)
{
    pb::NetworkMutex body;
    std::set<NetID> expected;
    for (int id = 534; id <= 570; ++id) {
        body.add_network_ids(static_cast<pb::NetworkId>(id));
        expected.insert(static_cast<NetID>(id));
    }
    body.set_client_id(0xFFFFFFFF);
    body.set_priority(0xFFFFFFFF);
    body.set_ttl(0xFFFFFFFF);
    // The repeats push the body past the one-byte prefix: 37 ids and three six-byte scalars come
    // to 94 bytes, and 20 more two-byte ids make 134. They must not add a network to the expected
    // set.
    for (int i = 0; i < 20; ++i)
        body.add_network_ids(pb::LIN_16);
    ASSERT_GE(body.ByteSizeLong(), 128u);
    const auto message =
        std::dynamic_pointer_cast<NetworkMutexMessage>(decode(reply(common::v1::PROTO_ID_NETWORK_MUTEX, body)).message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->networks, expected);
    EXPECT_EQ(message->ttl, 0xFFFFFFFFu);
}

TEST(ProtobufReply, IgnoresBytesPastTheExtendedLength)
{
    pb::NetworkMutex body;
    body.set_client_id(3);
    Bytes payload = reply(common::v1::PROTO_ID_NETWORK_MUTEX, body);
    // This byte lies outside the length given in the payload, so it must neither spoil the reply
    // nor be parsed.
    payload.push_back(0x41);
    const auto message = std::dynamic_pointer_cast<NetworkMutexMessage>(decode(payload).message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->clientId, 3u);
}

struct RefusedCase {
    const char* name;
    Bytes payload;
};

class RefusedReply : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedReply, GivesNothingAndADecodingError)
{
    const auto decoded = decode(GetParam().payload);
    EXPECT_FALSE(decoded.message);
    // Exactly one event: a refusal reported twice would fail as well.
    EXPECT_EQ(decoded.reports, (std::vector<test::ReportRecorder::Entry>{
                                   {APIEvent::Type::PacketDecodingError, APIEvent::Severity::Error}}));
}

Bytes headerOnly(common::v1::ProtoId id)
{
    Bytes frame;
    putMessage(frame, header(id));
    return reply(frame);
}

// Takes the rest of the frame as raw bytes, so a case can give a body prefix that does not match
// its content.
Bytes withFrame(const std::string& headerBytes, const Bytes& rest)
{
    Bytes frame;
    putMessage(frame, headerBytes);
    frame.insert(frame.end(), rest.begin(), rest.end());
    return reply(frame);
}

// CpuId carries the same empty body that a client id reply may have, so its id alone causes the
// refusal. The others break one layer each: a prefix longer than the bytes behind it (05 before
// two bytes), content that ends inside a field (08 FF), an extended length of 9 with three bytes
// left, or no header at all.
INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedReply,
    testing::Values(
        RefusedCase{"CpuId", reply(common::v1::PROTO_ID_CPU_ID, commands::generic::v1::ClientId{})},
        RefusedCase{"HeaderWithoutBodyLength", headerOnly(common::v1::PROTO_ID_GET_CLIENT_ID)},
        RefusedCase{"BodyPastTheEnd", withFrame(header(common::v1::PROTO_ID_GET_CLIENT_ID), hex("05 08 01"))},
        RefusedCase{"BodyDoesNotParse", withFrame(header(common::v1::PROTO_ID_NETWORK_MUTEX), hex("02 08 FF"))},
        RefusedCase{"HeaderDoesNotParse", reply(hex("02 0A 05 00"))},
        RefusedCase{"HeaderPastTheEnd", reply(hex("09 08 04"))},
        RefusedCase{"LengthFieldPastTheEnd", hex("41 00 09 00 02 08 04")},
        RefusedCase{"EmptyFrame", hex("41 00 00 00")}),
    caseName);

// Cuts and random damage never read past the payload (the sanitizer build would fail).
TEST(ProtobufReply, SurvivesCutAndDamagedPayloads)
{
    pb::NetworkMutex body;
    body.add_network_ids(pb::DWCAN_01);
    body.set_client_id(1);
    body.set_event(pb::Acquired);
    const Bytes good = reply(common::v1::PROTO_ID_NETWORK_MUTEX, body);
    // Makes sure the payload is good to begin with; otherwise the cuts below might stop at the
    // first check and exercise little.
    ASSERT_TRUE(protobuf::readReply(good));
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(1141);
    for (size_t size = 0; size < good.size(); ++size)
        protobuf::readReply(wire::Bytes(good).first(size));
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = good;
        // Lengths run from empty to eight bytes past the original. Added bytes are FF, which as a
        // varint asks for yet another byte.
        damaged.resize(std::uniform_int_distribution<size_t>(0, good.size() + 8)(random), 0xFF);
        for (auto& byte : damaged) {
            // About one byte in four is replaced, which leaves enough intact for some payloads to
            // get past the outer checks.
            if (random() % 4 == 0)
                byte = static_cast<uint8_t>(random());
        }
        protobuf::readReply(damaged);
    }
}

} // namespace
} // namespace zarorv

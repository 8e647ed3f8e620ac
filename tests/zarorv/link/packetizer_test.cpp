/*
 * Feeds hand-written byte streams to the Packetizer and checks the packets it cuts, the errors it
 * reports and the bytes it leaves in the ring. Most tests go through PacketizerHarness, whose
 * feed() writes to a ring, runs input() and then collects output(), while reported errors gather
 * in a list beside the packets. Tables cover receiving, giving up incomplete packets and wrapping
 * outgoing ones. The single tests add time limits, split streams, the longest packet and random
 * bytes.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::hex;

// The payload is kept as hex text, so expected values can be written as literals and a failed
// comparison prints legibly.
struct Received {
    uint16_t netid;
    std::string payload;

    bool operator==(const Received&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print mismatches.
std::ostream& operator<<(std::ostream& out, const Received& received)
{
    return out << "{" << received.netid << ": " << received.payload << "}";
}

// A packetizer over its own ring buffer that records what it hands on and reports. Its clock
// moves only when a test steps it.
class PacketizerHarness {
public:
    // The report function captures this, so a harness must stay where it was built and not be
    // copied or moved.
    PacketizerHarness() : packetizer([this](APIEvent::Type type, APIEvent::Severity) { events.push_back(type); }, clock)
    {}

    // Returns what input() answered, noted before output() takes the packets away. Feeding an
    // empty vector adds no bytes but still runs a pass, which is how tests let the packetizer
    // notice that time has passed.
    bool feed(const std::vector<uint8_t>& bytes)
    {
        EXPECT_TRUE(buffer.write(bytes));
        const bool ready = packetizer.input(buffer);
        for (const auto& packet : packetizer.output())
            received.push_back({static_cast<uint16_t>(packet->network.getNetID()), hex(packet->data)});
        return ready;
    }

    // Must stay declared before packetizer: members are initialised in this order, and the
    // packetizer's constructor is given the clock.
    std::shared_ptr<zar::test_support::manual_clock> clock = std::make_shared<zar::test_support::manual_clock>();
    // A stream fed in one piece has to fit in here, or the check in feed() fails. The test of the
    // longest packet brings a larger ring of its own.
    RingBuffer buffer{4096};
    Packetizer packetizer;
    std::vector<Received> received;
    std::vector<APIEvent::Type> events;
};

// The library reports framing errors without a device straight to the event manager; an Error
// becomes the reporting thread's last error.
class LastErrorProbe {
public:
    // A last error outlives the test that caused it. Overwriting it with UnknownError gives a
    // known starting point, which reported() then reads as nothing new.
    LastErrorProbe() { EventManager::GetInstance().add(APIEvent::Type::UnknownError, APIEvent::Severity::Error); }

    std::optional<APIEvent::Type> reported() const
    {
        const auto last = EventManager::GetInstance().getLastError();
        if (!last || last->getType() == APIEvent::Type::UnknownError)
            return std::nullopt;
        return last->getType();
    }
};

// The defaults describe a quiet case: nothing reported, no last error and an empty ring
// afterwards.
struct ReceiveCase {
    const char* name;
    const char* input;
    std::vector<Received> packets;
    std::vector<APIEvent::Type> reported = {}; // through the device's report function
    std::optional<APIEvent::Type> lastError = std::nullopt;
    // Bytes of a packet still incomplete stay in the ring, sync byte included: AA 21 05 07 leaves
    // 4.
    size_t leftInBuffer = 0;
};

class PacketizerReceive : public testing::TestWithParam<ReceiveCase> {};

// When a packet is rejected, only its sync byte goes and the search resumes at the next byte. In
// AA 41 AA 21 05 07 F4 the 4 claims the payload AA 21 05 07, whose checksum would be 29, not F4.
// Dropping just the first AA lets the real packet behind it be found.
TEST_P(PacketizerReceive, CutsTheStreamIntoPackets)
{
    const ReceiveCase& c = GetParam();
    // Has to exist before the bytes are fed, or an error left by an earlier case would count as
    // this one's.
    LastErrorProbe probe;
    PacketizerHarness harness;

    harness.feed(hex(c.input));

    EXPECT_EQ(harness.received, c.packets);
    EXPECT_EQ(harness.events, c.reported);
    EXPECT_EQ(probe.reported(), c.lastError);
    EXPECT_EQ(harness.buffer.size(), c.leftInBuffer);
}

const APIEvent::Type checksumError = APIEvent::Type::PacketChecksumError;

// In the short form AA 21 05 07 F4, the nibble 2 is the payload length and 1 the network; F4 makes
// the payload's sum come to zero. The long form AA 00 08 00 0B 00 01 02 has a two-byte length, low
// byte first, that counts the six header bytes too: 8 leaves two of payload, and 5 is impossible.
// The extended form's length counts the payload alone, and an even one is followed by a pad byte.
INSTANTIATE_TEST_SUITE_P(
    Golden, PacketizerReceive,
    testing::Values(ReceiveCase{"ShortPacket", "AA 21 05 07 F4", {{1, "05 07"}}},
                    ReceiveCase{"BadChecksumBeforeAnyGoodPacketIsSilent", "AA 21 05 07 F5", {}},
                    ReceiveCase{"BadChecksumAfterAGoodPacketIsReported",
                                "AA 21 05 07 F4 AA 21 05 07 F5",
                                {{1, "05 07"}},
                                {checksumError}},
                    ReceiveCase{"BadChecksumDropsOnlyTheSyncByte", "AA 41 AA 21 05 07 F4", {{1, "05 07"}}},
                    ReceiveCase{"LongPacket", "AA 00 08 00 0B 00 01 02", {{11, "01 02"}}},
                    ReceiveCase{"LongPacketLowNibbleIgnored", "AA 07 08 00 0B 00 01 02", {{11, "01 02"}}},
                    ReceiveCase{"LongPacketWithoutPayload", "AA 00 06 00 0B 00", {{11, ""}}},
                    ReceiveCase{"LongLengthBelowSix", "AA 00 05 00 0B 00", {}, {}, APIEvent::Type::FailedToRead},
                    ReceiveCase{"LongLengthBelowSixResynchronises",
                                "AA 00 05 00 0B 00 AA 21 05 07 F4",
                                {{1, "05 07"}},
                                {},
                                APIEvent::Type::FailedToRead},
                    ReceiveCase{"ExtendedEvenLengthTakesItsPad", "AA AA AA 55 55 02 00 10 20 41", {{10, "10 20"}}},
                    ReceiveCase{"ExtendedOddLengthHasNoPad",
                                "AA AA AA 55 55 03 00 10 20 30 AA 21 05 07 F4",
                                {{10, "10 20 30"}, {1, "05 07"}}},
                    ReceiveCase{"ShortEvenPacketOnNetwork10TakesItsChecksum",
                                "AA 2A 01 02 FD AA 21 05 07 F4",
                                {{10, "01 02"}, {1, "05 07"}}},
                    ReceiveCase{"SecondSyncByteWithoutExtendedMarker", "AA AA 21 05 07 F4", {{1, "05 07"}}},
                    ReceiveCase{"ExtendedMarkerBrokenLate", "AA AA AA 55 00 AA 21 05 07 F4", {{1, "05 07"}}},
                    ReceiveCase{"GarbageBeforeSync", "00 12 55 AA 21 05 07 F4", {{1, "05 07"}}},
                    ReceiveCase{"IncompleteShortPacketWaits", "AA 21 05 07", {}, {}, std::nullopt, 4},
                    ReceiveCase{"IncompleteLongHeaderWaits", "AA 00 08 00 0B", {}, {}, std::nullopt, 5},
                    ReceiveCase{"IncompleteExtendedHeaderWaits", "AA AA AA 55", {}, {}, std::nullopt, 4}),
    caseName);

// With checking disabled the checksum byte is not compared but still belongs to the packet.
// Handing the packet over without it would leave F4 behind as noise.
TEST(Packetizer, ShortPacketWaitsForItsChecksumByte)
{
    for (bool disableChecksum : {false, true}) {
        PacketizerHarness harness;
        harness.packetizer.disableChecksum = disableChecksum;
        EXPECT_FALSE(harness.feed(hex("AA 21 05 07")));
        EXPECT_TRUE(harness.received.empty());
        EXPECT_TRUE(harness.feed(hex("F4")));
        EXPECT_EQ(harness.received, (std::vector<Received>{{1, "05 07"}}));
    }
}

TEST(Packetizer, DisabledChecksumAcceptsAnyChecksumByte)
{
    PacketizerHarness harness;
    harness.packetizer.disableChecksum = true;
    // The payload calls for F4; the 00 fills the checksum's place and is accepted without a
    // report.
    harness.feed(hex("AA 21 05 07 00"));
    EXPECT_EQ(harness.received, (std::vector<Received>{{1, "05 07"}}));
    EXPECT_TRUE(harness.events.empty());
}

TEST(Packetizer, EvenNetwork10PacketWaitsForItsPadByte)
{
    PacketizerHarness harness;
    // Five marker bytes, two of length and two of payload: the data is complete, but the packet is
    // held back for its pad. All nine bytes stay in the ring until then, so nothing is taken from
    // it piecemeal.
    EXPECT_FALSE(harness.feed(hex("AA AA AA 55 55 02 00 10 20")));
    EXPECT_TRUE(harness.received.empty());
    EXPECT_EQ(harness.buffer.size(), 9u);

    EXPECT_TRUE(harness.feed(hex("41")));
    EXPECT_EQ(harness.received, (std::vector<Received>{{10, "10 20"}}));
    EXPECT_EQ(harness.buffer.size(), 0u);
}

// What the read loop does once the link has gone quiet with a packet still incomplete.
TEST(Packetizer, AnIncompletePacketDroppedOnAQuietLinkFreesThePacketsBehindIt)
{
    // Each case opens with a header that claims far more than arrives, so the good packet at the
    // end is first counted as its payload. AA 00 41 13, for example, claims 0x1341 = 4929 bytes.
    const struct {
        const char* name;
        std::vector<std::string> pieces;
    } cases[] = {
        {"truncated long header", {"AA 00 FF FF 0B 00 01 AA 21 05 07 F4"}},
        {"the same header split across reads", {"AA", "00 FF", "FF", "0B 00", "01", "AA 21", "05 07", "F4"}},
        {"noise that reads as a long header", {"AA 00 41 13 AA 21 05 07 F4"}},
        {"cut extended packet", {"AA AA AA 55 55 FF FF 01 03 AA 21 05 07 F4"}},
    };
    for (const auto& c : cases) {
        PacketizerHarness harness;
        for (const auto& piece : c.pieces)
            EXPECT_FALSE(harness.feed(hex(piece))) << c.name;
        EXPECT_TRUE(harness.packetizer.awaitsRestOfPacket()) << c.name;
        harness.packetizer.dropIncompletePacket(harness.buffer);
        // No new bytes are needed: one more pass over what is already in the ring finds the packet
        // behind the dropped header.
        EXPECT_TRUE(harness.feed({})) << c.name;
        EXPECT_EQ(harness.received, (std::vector<Received>{{1, "05 07"}})) << c.name;
        EXPECT_FALSE(harness.packetizer.awaitsRestOfPacket()) << c.name;
        EXPECT_EQ(harness.buffer.size(), 0u) << c.name;
    }
}

TEST(Packetizer, DroppingWithoutAnIncompletePacketKeepsEveryByte)
{
    PacketizerHarness harness;
    harness.feed(hex("AA 21 05 07 F4 00"));
    EXPECT_FALSE(harness.packetizer.awaitsRestOfPacket());
    // Written straight to the ring, so the packetizer has not looked at this byte yet. A drop with
    // no packet pending must leave it alone; it may be the start of the next one.
    harness.buffer.write(hex("AA"));
    harness.packetizer.dropIncompletePacket(harness.buffer);
    EXPECT_EQ(harness.buffer.size(), 1u);
}

const APIEvent::Type failedToRead = APIEvent::Type::FailedToRead;
// One step of 1 ms from here reaches the limit exactly, so tests can check that a packet is kept
// just before it and given up right at it.
constexpr auto justBeforeTheLimit = Packetizer::incompleteLimit - std::chrono::milliseconds(1);

// A reply of the heartbeat's size, as a busy device sends them all the time.
std::vector<uint8_t> smallReply()
{
    return hex("AA 21 05 07 F4");
}

// Noise holding a sync byte and a long header that claims 65520 bytes: the device's replies go on
// arriving behind it, so the link never goes quiet.
TEST(Packetizer, NoiseThatClaimsALongPacketFreesTheRepliesBehindItOnceItHasWaitedTooLong)
{
    // Forty replies 20 ms apart take 800 ms. That has to stay below the limit, or the header would
    // be given up inside the loop.
    constexpr size_t replies = 40;
    PacketizerHarness harness;
    const auto header = harness.clock->now();
    EXPECT_FALSE(harness.feed(hex("13 AA 00 F0 FF 01 00 42")));
    for (size_t i = 0; i < replies; ++i) {
        harness.clock->advance(std::chrono::milliseconds(20));
        EXPECT_FALSE(harness.feed(smallReply())) << "reply " << i;
    }
    // Moves the clock to 1 ms before the limit as counted from the header, however much time the
    // loop has used.
    harness.clock->advance(header + justBeforeTheLimit - harness.clock->now());
    EXPECT_FALSE(harness.feed(smallReply()));
    EXPECT_TRUE(harness.received.empty());
    EXPECT_TRUE(harness.events.empty());

    harness.clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(harness.feed(smallReply()));
    // The 40 replies of the loop, the one just before the limit and the one at it all come out in
    // a single pass, with a single report for the header that held them back.
    EXPECT_EQ(harness.received, std::vector<Received>(replies + 2, {1, "05 07"}));
    EXPECT_EQ(harness.events, std::vector<APIEvent::Type>{failedToRead});
    EXPECT_FALSE(harness.packetizer.awaitsRestOfPacket());
    EXPECT_EQ(harness.buffer.size(), 0u);
}

struct AbandonCase {
    const char* name;
    std::vector<std::string> pieces; // read one after another while the limit has not passed
    std::vector<Received> packets;   // once the limit has passed
    // Not zero when another incomplete packet begins inside the dropped one: its bytes have to
    // stay.
    size_t leftInBuffer = 0;
};

class PacketizerAbandon : public testing::TestWithParam<AbandonCase> {};

// The time counts from the read that brought the header, not from the last byte.
TEST_P(PacketizerAbandon, DropsTheSyncByteOfAPacketIncompleteForTooLongAndSearchesOn)
{
    const AbandonCase& c = GetParam();
    PacketizerHarness harness;
    const auto header = harness.clock->now();
    for (const auto& piece : c.pieces) {
        EXPECT_FALSE(harness.feed(hex(piece))) << piece;
        // Later reads must not restart the time. The longest row has five pieces, so this adds up
        // to 500 ms, still below the limit.
        harness.clock->advance(std::chrono::milliseconds(100));
    }
    harness.clock->advance(header + justBeforeTheLimit - harness.clock->now());
    harness.feed({});
    EXPECT_TRUE(harness.events.empty());
    EXPECT_TRUE(harness.packetizer.awaitsRestOfPacket());

    // Up to here the packet is still awaited and nothing is reported; this last millisecond alone
    // makes the difference.
    harness.clock->advance(std::chrono::milliseconds(1));
    harness.feed({});
    EXPECT_EQ(harness.received, c.packets);
    EXPECT_EQ(harness.events, std::vector<APIEvent::Type>{failedToRead});
    EXPECT_EQ(harness.buffer.size(), c.leftInBuffer);
}

// After the sync byte is dropped, bytes that cannot start a packet go too. AA 51 01 02 claims five
// payload bytes and has two; once AA is gone, 51 01 02 holds no sync byte and the ring ends up
// empty. In the LongHeader row the search runs over the rest of the header and then finds both
// short packets.
INSTANTIATE_TEST_SUITE_P(
    Noise, PacketizerAbandon,
    testing::Values(
        AbandonCase{
            "LongHeader", {"AA 00 F0 FF 01 00", "AA 21 05 07 F4", "AA 21 01 02 FD"}, {{1, "05 07"}, {1, "01 02"}}},
        AbandonCase{"LongHeaderSplitAcrossReads", {"AA", "00 F0", "FF 01", "00 AA 21 05", "07 F4"}, {{1, "05 07"}}},
        AbandonCase{"ExtendedHeader", {"AA AA AA 55 55 FF FF", "01 AA 21 05 07 F4"}, {{1, "05 07"}}},
        AbandonCase{"IncompleteLongHeader", {"AA 00 F0 FF"}, {}},
        // The search goes on inside the dropped packet's bytes: its payload may begin another.
        AbandonCase{"LongHeaderBeforeAnotherIncompleteOne", {"AA 00 F0 FF 01 00 AA 00 F0 FF"}, {}, 4},
        AbandonCase{"ShortPacketWaitingForItsChecksum", {"AA 51 01 02"}, {}},
        AbandonCase{"SyncByteAlone", {"13 AA"}, {}}),
    caseName);

TEST(Packetizer, APacketBehindAnAbandonedOneGetsItsOwnTime)
{
    PacketizerHarness harness;
    // Two long headers, each claiming 65520 bytes. The second is at first just payload of the
    // first.
    harness.feed(hex("AA 00 F0 FF 01 00 AA 00 F0 FF"));
    harness.clock->advance(Packetizer::incompleteLimit);
    harness.feed({});
    EXPECT_EQ(harness.events, std::vector<APIEvent::Type>{failedToRead});

    // The second header has been in the ring from the start, but its time runs from the pass that
    // gave up the first. Counted from its arrival, it would be overdue here and cause a second
    // report.
    harness.clock->advance(justBeforeTheLimit);
    harness.feed(smallReply());
    EXPECT_EQ(harness.events.size(), 1u);
    harness.clock->advance(std::chrono::milliseconds(1));
    harness.feed({});
    EXPECT_EQ(harness.received, (std::vector<Received>{{1, "05 07"}}));
    EXPECT_EQ(harness.events, (std::vector<APIEvent::Type>{failedToRead, failedToRead}));
}

// One byte every 10 ms, as a slow link gives it: the packet is complete before the limit.
TEST(Packetizer, ALongPacketDribbledByteByByteStillAssembles)
{
    PacketizerHarness harness;
    // 0x5A is 90 bytes in all: six of header and 84 of payload. At 10 ms a byte, the last one
    // comes 890 ms after the sync byte.
    std::vector<uint8_t> packet = hex("AA 00 5A 00 0B 00");
    // Every other payload byte is 0xAA, so a packetizer that searched for a sync byte inside the
    // packet would find false starts.
    for (uint8_t i = 0; packet.size() < 0x5A; ++i)
        packet.push_back(i % 2 == 0 ? 0xAA : i);
    const auto reply = smallReply();
    packet.insert(packet.end(), reply.begin(), reply.end());
    for (const uint8_t byte : packet) {
        harness.feed({byte});
        harness.clock->advance(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(harness.received.size(), 2u);
    // Leaves out the six header bytes in front and the five bytes of the short reply behind.
    EXPECT_EQ(harness.received[0].payload, hex(std::vector<uint8_t>(packet.begin() + 6, packet.end() - 5)));
    EXPECT_EQ(harness.received[1], (Received{1, "05 07"}));
    EXPECT_TRUE(harness.events.empty());
}

TEST(Packetizer, TheLongestExtendedPacketArrivesWholeAByteAtATime)
{
    PacketizerHarness harness;
    // The packet takes 7 + 65535 bytes, far more than the harness's own ring holds. Only the
    // harness's packetizer is used here, and its clock stands still, so the time limit plays no
    // part.
    RingBuffer ring(0x20000);
    // FF FF is the largest length the field can hold, 65535. It is odd, so no pad byte follows the
    // payload.
    std::vector<uint8_t> stream = hex("AA AA AA 55 55 FF FF");
    for (size_t i = 0; i < 0xFFFF; ++i)
        stream.push_back(static_cast<uint8_t>(i * 7));
    const auto reply = hex("AA 21 05 07 F4");
    stream.insert(stream.end(), reply.begin(), reply.end());
    std::vector<std::shared_ptr<Packet>> packets;
    // Tens of thousands of passes see the packet incomplete, so going over the whole payload again
    // in each of them would make this test very slow.
    for (const uint8_t byte : stream) {
        ring.write(&byte, 1);
        if (harness.packetizer.input(ring)) {
            for (auto& packet : harness.packetizer.output())
                packets.push_back(std::move(packet));
        }
    }
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0]->network.getNetID(), Network::NetID::DISK_DATA);
    // Skips the seven header bytes in front and the five-byte reply at the end. With both ends
    // given, std::equal also fails if the lengths differ.
    EXPECT_TRUE(std::equal(packets[0]->data.begin(), packets[0]->data.end(), stream.begin() + 7, stream.end() - 5));
    EXPECT_EQ(packets[0]->data.size(), 0xFFFFu);
    EXPECT_EQ(packets[1]->data, hex("05 07"));
}

TEST(Packetizer, NetworksOfLongPacketsAreNotSplitIntoSubDevices)
{
    PacketizerHarness harness;
    std::vector<Network> networks;
    // Length 7 leaves one payload byte, and F0 00 is the network. The bytes go in without feed(),
    // which keeps only the network's number and would lose the second part of Network compared
    // below: false for the long packet, true for the short one.
    harness.buffer.write(hex("AA 00 07 00 F0 00 01 AA 21 05 07 F4"));
    harness.packetizer.input(harness.buffer);
    for (const auto& packet : harness.packetizer.output())
        networks.push_back(packet->network);
    EXPECT_EQ(networks, (std::vector<Network>{Network(Network::NetID::EXTENDED_COMMAND, false),
                                              Network(Network::NetID::DWCAN_01, true)}));
}

// input() says whether packets are waiting, not whether this call found new ones. output() hands
// them over and empties the store, so the order of the calls matters: the answer turns false only
// after output().
TEST(Packetizer, InputAnswersWhetherPacketsAreWaiting)
{
    RingBuffer buffer(64);
    Packetizer packetizer([](APIEvent::Type, APIEvent::Severity) {});
    EXPECT_FALSE(packetizer.input(buffer));

    buffer.write(hex("AA 21 05 07 F4"));
    EXPECT_TRUE(packetizer.input(buffer));
    EXPECT_TRUE(packetizer.input(buffer)) << "packets from the earlier call are still waiting";
    EXPECT_EQ(packetizer.output().size(), 1u);
    EXPECT_TRUE(packetizer.output().empty());
    EXPECT_FALSE(packetizer.input(buffer));
}

// A stream of every packet form, with garbage and a rejected header in between.
std::vector<uint8_t> mixedStream()
{
    std::vector<uint8_t> stream;
    // Eight of these pieces give a packet, and the large one below makes nine. The bytes 13 37,
    // the long header with length 5 and the short packet ending in F5 give none. Of these only the
    // wrong checksum goes to the report function, since the short length is reported to the event
    // manager directly.
    const char* pieces[] = {
        "AA 21 05 07 F4",
        "13 37",
        "AA 00 08 00 0B 00 01 02",
        "AA AA AA 55 55 02 00 10 20 41",
        "AA 00 05 00 0B 00",
        "AA AA AA 55 55 03 00 10 20 30",
        "AA 1B A1 5F",
        "AA 2A 01 02 FD",
        "AA 21 05 07 F5",
        "AA AA 21 05 07 F4",
        "AA 00 0A 00 3C 00 00 01 02 03",
    };
    for (const char* piece : pieces) {
        const auto bytes = hex(piece);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    // An Ethernet-sized packet whose payload holds sync bytes and header-like bytes.
    std::vector<uint8_t> large = {0xAA, 0x00, 0xDC, 0x05, 0x5D, 0x00};
    // 0x5DC is 1500 bytes in all, 1494 of them payload. Every third payload byte is 0xAA, so a cut
    // can fall right before a false sync byte.
    for (size_t i = 0; large.size() < 0x5DC; ++i)
        large.push_back(static_cast<uint8_t>(i % 3 == 0 ? 0xAA : i));
    stream.insert(stream.end(), large.begin(), large.end());
    return stream;
}

// Feeds the stream in the given chunk sizes (cycled) and returns the packets and events.
std::pair<std::vector<Received>, std::vector<APIEvent::Type>> receiveInChunks(const std::vector<uint8_t>& stream,
                                                                              const std::vector<size_t>& chunks)
{
    // A new harness for each run, so no state carries over from another split. Its clock is never
    // moved, so even tiny chunks cannot run into the time limit.
    PacketizerHarness harness;
    size_t offset = 0;
    // The list of chunk sizes must not be empty, because of the modulo, and needs a size above
    // zero, or the end is never reached.
    for (size_t i = 0; offset < stream.size(); ++i) {
        const size_t size = std::min(chunks[i % chunks.size()], stream.size() - offset);
        harness.feed(std::vector<uint8_t>(stream.begin() + offset, stream.begin() + offset + size));
        offset += size;
    }
    return {harness.received, harness.events};
}

TEST(Packetizer, AnySplitOfTheStreamGivesTheSamePackets)
{
    const auto stream = mixedStream();
    const auto whole = receiveInChunks(stream, {stream.size()});
    // The undivided run is the reference for the others, so it is checked against known numbers
    // first; otherwise every split could agree on the same wrong result.
    ASSERT_EQ(whole.first.size(), 9u);
    EXPECT_EQ(whole.second, std::vector<APIEvent::Type>{checksumError});

    EXPECT_EQ(receiveInChunks(stream, {1}), whole) << "byte by byte";
    // The fixed seed repeats the same splits in each run, so a failing round can be reproduced.
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        std::vector<size_t> chunks(16);
        for (auto& chunk : chunks)
            chunk = std::uniform_int_distribution<size_t>(1, 40)(random);
        EXPECT_EQ(receiveInChunks(stream, chunks), whole) << "round " << round;
    }
}

TEST(Packetizer, RandomGarbageNeverReadsPastTheBuffer)
{
    // Run under AddressSanitizer: any read past the ring or a packet shows up there.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> header(0, 5);
    const uint8_t likely[] = {0xAA, 0x55, 0x00, 0x0A, 0x02, 0x41};
    RingBuffer buffer(1 << 17);
    Packetizer packetizer([](APIEvent::Type, APIEvent::Severity) {});
    for (int round = 0; round < 2000; ++round) {
        // Chunks of 0 to 64 bytes, so passes without new data are part of the mix.
        std::vector<uint8_t> chunk(std::uniform_int_distribution<size_t>(0, 64)(random));
        // Three of the six values of header lead to the list, so about half the bytes come from
        // it. Even bytes would give 0xAA only once in 256, and few packets would get past the sync
        // search.
        for (auto& b : chunk)
            b = header(random) < 3 ? likely[header(random)] : static_cast<uint8_t>(byte(random));
        if (!buffer.write(chunk))
            buffer.clear();
        packetizer.input(buffer);
        // 65535 is the most a two-byte length can claim, so a larger payload would mean a broken
        // length calculation.
        for (const auto& packet : packetizer.output())
            ASSERT_LE(packet->data.size(), 65535u);
    }
}

// The three flags are independent: addChecksum is chosen for each call of wrap(), the other two
// are settings of the packetizer.
struct WrapCase {
    const char* name;
    const char* bytes;
    bool addChecksum;
    bool disableChecksum;
    bool align16bit;
    const char* wrapped;
};

class PacketizerWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(PacketizerWrap, FinishesThePacket)
{
    const WrapCase& c = GetParam();
    Packetizer packetizer([](APIEvent::Type, APIEvent::Severity) {});
    packetizer.disableChecksum = c.disableChecksum;
    packetizer.align16bit = c.align16bit;
    auto bytes = hex(c.bytes);
    // wrap() changes the caller's vector and returns a reference to that same vector, so the
    // addresses must be equal.
    EXPECT_EQ(&packetizer.wrap(bytes, c.addChecksum), &bytes);
    EXPECT_EQ(hex(bytes), c.wrapped);
}

// Outgoing checksums cover the header byte as well: 21 + 05 + 07 = 2D gives D3, where a received
// packet with this payload carries F4. A disabled checksum is still written, as 00, so the length
// stays the same. Alignment looks at the finished packet with its sync byte: five bytes get a 41,
// four get nothing.
INSTANTIATE_TEST_SUITE_P(
    Golden, PacketizerWrap,
    testing::Values(WrapCase{"Checksum", "21 05 07", true, false, false, "AA 21 05 07 D3"},
                    WrapCase{"ChecksumAligned", "21 05 07", true, false, true, "AA 21 05 07 D3 41"},
                    WrapCase{"ChecksumDisabled", "21 05 07", true, true, false, "AA 21 05 07 00"},
                    WrapCase{"NoChecksumAligned", "0B 06 00 BC", false, false, true, "AA 0B 06 00 BC 41"},
                    WrapCase{"NoChecksumEvenLength", "0B 06 00", false, false, true, "AA 0B 06 00"}),
    caseName);

// Only the low eight bits of the sum count: 05 + 07 = 0C gives F4, while FF + FF + 02 = 200 has a
// low byte of zero and gives 00, the same as no bytes at all.
TEST(Packetizer, ChecksumIsTheTwosComplementOfTheSum)
{
    EXPECT_EQ(Packetizer::checksum(std::vector<uint8_t>{}), 0);
    EXPECT_EQ(Packetizer::checksum(hex("05 07")), 0xF4);
    EXPECT_EQ(Packetizer::checksum(hex("FF FF 02")), 0x00);
}

} // namespace
} // namespace zarorv

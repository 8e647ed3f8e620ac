// Framing reads headers and payloads where they lie in the ring and reuses packet storage between
// passes: packets across the ring's end, streams cut at every point and long bursts must come out
// as the stream holds them.

#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::hex;

struct Sent {
    uint16_t netid;
    std::string payload;

    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    return out << "{" << sent.netid << ": " << sent.payload << "}";
}

// A stream of every packet form and the packets it holds.
struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<Sent> packets;

    void addShort(uint8_t netid, const std::vector<uint8_t>& payload)
    {
        bytes.push_back(0xAA);
        bytes.push_back(static_cast<uint8_t>(payload.size() << 4 | netid));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        bytes.push_back(Packetizer::checksum(payload));
        packets.push_back({netid, hex(payload)});
    }

    void addLong(uint16_t netid, const std::vector<uint8_t>& payload)
    {
        bytes.insert(bytes.end(), {0xAA, 0x00});
        wire::appendU16(bytes, static_cast<uint16_t>(payload.size() + 6));
        wire::appendU16(bytes, netid);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        packets.push_back({netid, hex(payload)});
    }

    void addExtended(const std::vector<uint8_t>& payload)
    {
        bytes.insert(bytes.end(), {0xAA, 0xAA, 0xAA, 0x55, 0x55});
        wire::appendU16(bytes, static_cast<uint16_t>(payload.size()));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        if (payload.size() % 2 == 0)
            bytes.push_back(0x41);
        packets.push_back({10, hex(payload)});
    }
};

std::vector<uint8_t> payloadOf(size_t size, std::mt19937& random)
{
    std::vector<uint8_t> payload(size);
    for (auto& byte : payload)
        byte = static_cast<uint8_t>(random() % 4 == 0 ? 0xAA : random());
    return payload;
}

Stream mixedPackets(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Stream stream;
    for (size_t i = 0; i < count; ++i) {
        switch (random() % 4) {
        case 0:
            stream.addShort(static_cast<uint8_t>(1 + random() % 9), payloadOf(1 + random() % 15, random));
            break;
        case 1:
            stream.addExtended(payloadOf(random() % 40, random));
            break;
        default:
            stream.addLong(static_cast<uint16_t>(0x20 + random() % 0x200), payloadOf(random() % 90, random));
            break;
        }
        // Bytes between packets that the sync search drops.
        if (random() % 5 == 0)
            stream.bytes.insert(stream.bytes.end(), {0x13, 0x55});
    }
    return stream;
}

// Feeds the stream through a ring of `ringSize` bytes in chunks of the given sizes (cycled), taking
// only what fits, and returns every packet handed over.
std::vector<Sent> receive(const std::vector<uint8_t>& stream, size_t ringSize, const std::vector<size_t>& chunks,
                          size_t offsetFirst = 0)
{
    RingBuffer ring(ringSize);
    // Moves the cursors so the stream starts `offsetFirst` bytes into the storage.
    const std::vector<uint8_t> filler(offsetFirst, 0);
    ring.write(filler);
    ring.pop(offsetFirst);
    Packetizer packetizer([](APIEvent::Type, APIEvent::Severity) {});
    std::vector<Sent> received;
    size_t offset = 0;
    for (size_t i = 0; offset < stream.size(); ++i) {
        const size_t room = ring.capacity() - ring.size();
        const size_t size = std::min({chunks[i % chunks.size()], room, stream.size() - offset});
        EXPECT_TRUE(ring.write(stream.data() + offset, size));
        offset += size;
        packetizer.input(ring);
        for (const auto& packet : packetizer.output())
            received.push_back({static_cast<uint16_t>(packet->network.getNetID()), hex(packet->data)});
    }
    return received;
}

TEST(PacketizerInPlace, PacketsAcrossTheRingsEndComeOutWhole)
{
    const Stream stream = mixedPackets(12, 3);
    ASSERT_LE(stream.bytes.size(), 1024u);
    // Every start position in the storage, so each header byte and payload lies across the end once.
    for (size_t start = 0; start < 1024; ++start)
        ASSERT_EQ(receive(stream.bytes, 1024, {stream.bytes.size()}, start), stream.packets) << "start " << start;
}

TEST(PacketizerInPlace, ManySmallReadsThroughASmallRingGiveTheSamePackets)
{
    const Stream stream = mixedPackets(3000, 11);
    std::mt19937 random(2024);
    for (int round = 0; round < 20; ++round) {
        std::vector<size_t> chunks(32);
        for (auto& chunk : chunks)
            chunk = std::uniform_int_distribution<size_t>(1, 70)(random);
        ASSERT_EQ(receive(stream.bytes, 256, chunks), stream.packets) << "round " << round;
    }
    EXPECT_EQ(receive(stream.bytes, 256, {1}), stream.packets) << "byte by byte";
}

TEST(PacketizerInPlace, ABurstOfThousandsInOneReadComesOutInOrder)
{
    const Stream stream = mixedPackets(5000, 5);
    const auto received = receive(stream.bytes, stream.bytes.size(), {stream.bytes.size()});
    EXPECT_EQ(received.size(), 5000u);
    EXPECT_EQ(received, stream.packets);
}

TEST(PacketizerInPlace, PacketsKeptByTheConsumerAreNotOverwrittenByLaterPasses)
{
    RingBuffer ring(64);
    Packetizer packetizer([](APIEvent::Type, APIEvent::Severity) {});
    ring.write(hex("AA 21 05 07 F4"));
    packetizer.input(ring);
    const std::shared_ptr<Packet> kept = packetizer.output()[0];

    for (int pass = 0; pass < 3; ++pass) {
        ring.write(hex("AA 31 01 02 03 FA"));
        packetizer.input(ring);
        ASSERT_EQ(packetizer.output().size(), 1u);
    }

    EXPECT_EQ(hex(kept->data), "05 07");
    EXPECT_EQ(kept->network.getNetID(), Network::NetID::DWCAN_01);
}

} // namespace
} // namespace zarorv

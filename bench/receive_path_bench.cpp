// The receive path of an open device: ring buffer, packetizer and decoder, fed in chunks as a
// transport's reader thread delivers them.

#include "devsim/sim/frame_stream.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace {

using zarorv::Network;

constexpr size_t ringSize = 524288;
constexpr size_t streamSize = 4 << 20;

enum class Mix { CanSized, EthernetSized, Mixed };

void appendLongPacket(std::vector<uint8_t>& stream, Network::NetID netid, const std::vector<uint8_t>& payload)
{
    stream.push_back(0xAA);
    stream.push_back(0x00);
    zarorv::wire::appendU16(stream, static_cast<uint16_t>(payload.size() + 6));
    zarorv::wire::appendU16(stream, static_cast<uint16_t>(netid));
    stream.insert(stream.end(), payload.begin(), payload.end());
}

// A CAN FD receive record: 24 header bytes, data beyond the eighth byte from byte 28 on.
std::vector<uint8_t> canRecord(std::mt19937& random)
{
    static constexpr uint8_t dlcBytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 20, 24, 32, 48, 64};
    const uint8_t dlc = static_cast<uint8_t>(random() % 16);
    const size_t count = dlcBytes[dlc];
    std::vector<uint8_t> record(count > 8 ? 28 + count - 8 : 24);
    record[0] = 0x8C; // standard id 0x123, FD format
    record[1] = 0x24;
    record[4] = dlc;
    record[23] = 0x80; // timestamp word bit 63: CAN FD
    for (size_t i = 6; i < 14; ++i)
        record[i] = static_cast<uint8_t>(random());
    return record;
}

// An Ethernet receive record of 1500 bytes: 28 header bytes, then the frame.
std::vector<uint8_t> ethernetRecord()
{
    std::vector<uint8_t> record(1500, 0x5A);
    std::fill_n(record.begin(), 28, 0);
    const uint16_t length = 1500 - 28;
    record[26] = static_cast<uint8_t>(length);
    record[27] = static_cast<uint8_t>(length >> 8);
    return record;
}

// A short MAIN51 reply, as the device answers a command.
void appendShortReply(std::vector<uint8_t>& stream)
{
    const std::vector<uint8_t> payload = {0xA6, 0x01};
    stream.push_back(0xAA);
    stream.push_back(static_cast<uint8_t>((payload.size() << 4) | 0x0B));
    stream.insert(stream.end(), payload.begin(), payload.end());
    stream.push_back(zarorv::Packetizer::checksum(payload));
}

std::vector<uint8_t> makeStream(Mix mix)
{
    std::mt19937 random(5);
    std::vector<uint8_t> stream;
    const auto ethernet = ethernetRecord();
    while (stream.size() < streamSize) {
        const unsigned pick = random() % 16;
        if (mix == Mix::EthernetSized || (mix == Mix::Mixed && pick < 2))
            appendLongPacket(stream, Network::NetID::ETHERNET_01, ethernet);
        else if (mix == Mix::Mixed && pick < 4)
            appendShortReply(stream);
        else
            appendLongPacket(stream, Network::NetID::DWCAN_01, canRecord(random));
    }
    return stream;
}

// This thread's processor time: the machine is shared, so rates count the time this thread ran.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The same run's reference: copying the stream, in the benchmark's chunks, to another buffer; the
// fastest of several rounds.
double memcpyBytesPerSecond(const std::vector<uint8_t>& stream, size_t chunkSize)
{
    std::vector<uint8_t> copy(stream.size());
    double fastest = 0;
    for (int round = 0; round < 20; ++round) {
        const double start = threadSeconds();
        for (size_t offset = 0; offset < stream.size(); offset += chunkSize)
            std::memcpy(copy.data() + offset, stream.data() + offset, std::min(chunkSize, stream.size() - offset));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        fastest = std::max(fastest, static_cast<double>(stream.size()) / (threadSeconds() - start));
    }
    return fastest;
}

// Feeds the stream through the ring in chunks, as a transport's reader thread delivers them, and
// hands each pass's packets to `take`.
template <class Take>
void feed(const std::vector<uint8_t>& stream, size_t chunkSize, zarorv::RingBuffer& ring,
          zarorv::Packetizer& packetizer, Take&& take)
{
    for (size_t offset = 0; offset < stream.size();) {
        // As a transport's reader does: never more than the ring has room for.
        const size_t room = ring.capacity() - ring.size();
        const size_t length = std::min({chunkSize, room, stream.size() - offset});
        ring.write(stream.data() + offset, length);
        offset += length;
        if (!packetizer.input(ring))
            continue;
        for (const auto& packet : packetizer.output())
            take(packet);
    }
}

// Bytes per second beside the same run's memcpy, and the share of it reached; `seconds` is the
// processor time the loop took.
void reportBytes(benchmark::State& state, const std::vector<uint8_t>& stream, size_t chunkSize, double seconds)
{
    const auto bytes = state.iterations() * static_cast<int64_t>(stream.size());
    state.SetBytesProcessed(bytes);
    const double memcpyRate = memcpyBytesPerSecond(stream, chunkSize);
    state.counters["memcpy_bytes/s"] = memcpyRate;
    state.counters["of_memcpy"] = static_cast<double>(bytes) / seconds / memcpyRate;
}

// Framing alone: ring, packetizer, packets handed over.
void frame(benchmark::State& state, Mix mix)
{
    const auto stream = makeStream(mix);
    const size_t chunkSize = static_cast<size_t>(state.range(0));
    zarorv::RingBuffer ring(ringSize);
    zarorv::Packetizer packetizer([](zarorv::APIEvent::Type, zarorv::APIEvent::Severity) {});
    int64_t packets = 0;
    const double start = threadSeconds();
    for (auto _ : state)
        feed(stream, chunkSize, ring, packetizer, [&packets](const auto& packet) {
            benchmark::DoNotOptimize(packet->data.data());
            ++packets;
        });
    reportBytes(state, stream, chunkSize, threadSeconds() - start);
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}

bool isCanFrame(const zarorv::Message& message)
{
    if (message.type != zarorv::Message::Type::BusFrame)
        return false;
    return static_cast<const zarorv::RawMessage&>(message).network.getType() == Network::Type::CAN;
}

// Framing and decoding: the whole receive path up to the dispatch of each message.
void receive(benchmark::State& state, Mix mix)
{
    const auto stream = makeStream(mix);
    const size_t chunkSize = static_cast<size_t>(state.range(0));
    zarorv::RingBuffer ring(ringSize);
    zarorv::Packetizer packetizer([](zarorv::APIEvent::Type, zarorv::APIEvent::Severity) {});
    int64_t refused = 0;
    zarorv::Decoder decoder([&refused](zarorv::APIEvent::Type, zarorv::APIEvent::Severity) { ++refused; });
    std::shared_ptr<zarorv::Message> message;
    int64_t packets = 0;
    int64_t canFrames = 0;

    const double start = threadSeconds();
    for (auto _ : state)
        feed(stream, chunkSize, ring, packetizer, [&](const auto& packet) {
            ++packets;
            if (decoder.decode(message, packet) && isCanFrame(*message))
                ++canFrames;
        });

    reportBytes(state, stream, chunkSize, threadSeconds() - start);
    state.counters["packets/s"] = benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
    state.counters["messages/s"] = benchmark::Counter(static_cast<double>(canFrames), benchmark::Counter::kIsRate);
    state.counters["refused/s"] = benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kIsRate);
}

// Bus frames as the simulated device streams them, decoded into messages. The aim on one core is
// about 1M CAN frames/s and 150 MB/s of Ethernet-sized frames; measured here, never asserted.
enum class Frames { Can, Ethernet };

std::vector<uint8_t> frameStream(Frames frames)
{
    constexpr uint32_t seed = 3;
    if (frames == Frames::Can)
        return zar::devsim::stream_of(static_cast<uint16_t>(Network::NetID::DWCAN_01),
                                      zar::devsim::sample_can_frames(60000, seed));
    return zar::devsim::stream_of(static_cast<uint16_t>(Network::NetID::ETHERNET_01),
                                  zar::devsim::sample_ethernet_frames(4000, seed));
}

void decodeFrames(benchmark::State& state, Frames frames)
{
    const auto stream = frameStream(frames);
    constexpr size_t chunkSize = 4096;
    zarorv::RingBuffer ring(ringSize);
    const auto ignore = [](zarorv::APIEvent::Type, zarorv::APIEvent::Severity) {};
    zarorv::Packetizer packetizer(ignore);
    zarorv::Decoder decoder(ignore);
    std::shared_ptr<zarorv::Message> message;
    int64_t decoded = 0;

    for (auto _ : state) {
        for (size_t offset = 0; offset < stream.size();) {
            const size_t length = std::min({chunkSize, ring.capacity() - ring.size(), stream.size() - offset});
            ring.write(stream.data() + offset, length);
            offset += length;
            if (!packetizer.input(ring))
                continue;
            for (const auto& packet : packetizer.output()) {
                if (decoder.decode(message, packet) && message->type == zarorv::Message::Type::BusFrame)
                    ++decoded;
            }
        }
    }

    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(decodeFrames, CanFrames, Frames::Can);
BENCHMARK_CAPTURE(decodeFrames, EthernetFrames, Frames::Ethernet);

void chunkSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(64)->Arg(4096)->Arg(ringSize);
}

BENCHMARK_CAPTURE(frame, CanSized, Mix::CanSized)->Apply(chunkSizes);
BENCHMARK_CAPTURE(frame, EthernetSized, Mix::EthernetSized)->Apply(chunkSizes);
BENCHMARK_CAPTURE(receive, CanSized, Mix::CanSized)->Apply(chunkSizes);
BENCHMARK_CAPTURE(receive, EthernetSized, Mix::EthernetSized)->Apply(chunkSizes);
BENCHMARK_CAPTURE(receive, Mixed, Mix::Mixed)->Apply(chunkSizes);

} // namespace

/*
 * Makes pseudo-random CAN and Ethernet frames and packs lists of them into one contiguous byte
 * stream. Each generator seeds its own engine and draws from it in a fixed order, so adding,
 * dropping or moving a draw changes the frames that follow for a given seed. The two stream_of
 * overloads differ only in the record function they give to the shared packing template.
 */
#include "devsim/sim/frame_stream.hpp"

#include "devsim/wire/device_packet.hpp"

#include <random>

namespace zar::devsim {
namespace {

constexpr std::uint32_t standard_id_limit = 0x800;
constexpr std::uint32_t extended_id_limit = 0x2000'0000;
constexpr std::size_t shortest_ethernet = 60;
constexpr std::size_t longest_ethernet = 1514;

byte_vector random_bytes(std::mt19937& random, std::size_t count)
{
    byte_vector bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

template <class Frame, class Record>
byte_vector packets_of(std::uint16_t net_id, const std::vector<Frame>& frames, Record record)
{
    // Every packet is built before the stream is, because their summed size is what the stream
    // reserves.
    std::vector<byte_vector> packets;
    packets.reserve(frames.size());
    std::size_t size = 0;
    for (const auto& frame : frames) {
        packets.push_back(device_packet(net_id, record(frame)));
        size += packets.back().size();
    }
    // Reserved once: appending packet by packet would otherwise copy the stream for each.
    byte_vector stream;
    stream.reserve(size);
    for (const auto& packet : packets)
        put_bytes(stream, packet);
    return stream;
}

} // namespace

std::vector<can_bus_frame> sample_can_frames(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<can_bus_frame> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& frame = frames[i];
        frame.extended = random() % 4 == 0;
        frame.id = static_cast<std::uint32_t>(random() % (frame.extended ? extended_id_limit : standard_id_limit));
        frame.fd = random() % 2 == 0;
        // The draw is skipped for a classic frame, so the number of draws per frame depends on its
        // kind. The same holds for the remote flag, which only a classic frame can get.
        frame.bit_rate_switch = frame.fd && random() % 2 == 0;
        frame.remote = !frame.fd && random() % 16 == 0;
        // FD length codes run from 0 to 15 and classic ones from 0 to 8, hence the moduli 16 and
        // 9.
        frame.dlc = static_cast<std::uint8_t>(random() % (frame.fd ? 16 : 9));
        // A remote frame gets as many zero bytes as its code says and uses no draws for them.
        frame.data = frame.remote ? byte_vector(frame.dlc) : random_bytes(random, can_fd_bytes(frame.dlc));
        // Each frame has its own slot of 1000, so timestamps strictly increase: frame 2 lies
        // between 2000 and 2999.
        frame.timestamp = i * 1000 + random() % 1000;
    }
    return frames;
}

std::vector<ethernet_bus_frame> sample_ethernet_frames(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<ethernet_bus_frame> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto& frame = frames[i];
        // The + 1 makes the longest size reachable: 1455 possible sizes, 60 through 1514.
        const std::size_t size = shortest_ethernet + random() % (longest_ethernet - shortest_ethernet + 1);
        frame.data = random_bytes(random, size);
        if (random() % 4 == 0)
            frame.fcs = static_cast<std::uint32_t>(random());
        frame.timestamp = i * 10000 + random() % 10000;
    }
    return frames;
}

byte_vector stream_of(std::uint16_t net_id, const std::vector<can_bus_frame>& frames)
{
    return packets_of(net_id, frames, can_record);
}

byte_vector stream_of(std::uint16_t net_id, const std::vector<ethernet_bus_frame>& frames)
{
    return packets_of(net_id, frames, ethernet_record);
}

} // namespace zar::devsim

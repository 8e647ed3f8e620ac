/*
 * Joins the host's frames into packets and cuts the device's replies into frames. Joining keeps
 * one packet open at a time, known by its sequence number. Cutting draws its numbers from a
 * separate counter.
 */
#include "devsim/ethernet/ethernet_stream.hpp"

#include <algorithm>
#include <utility>

namespace zar::devsim {

std::optional<byte_vector> ethernet_stream::receive(const ethernet_frame& frame)
{
    if (frame.first) {
        assembling.reset();
        assembled = frame.payload;
        if (frame.last)
            return std::exchange(assembled, {});
        assembling = frame.sequence;
        return std::nullopt;
    }
    // Also true when no packet is open, so the remains of a broken packet are dropped until a
    // first frame comes.
    if (assembling != frame.sequence) {
        assembling.reset();
        return std::nullopt;
    }
    assembled.insert(assembled.end(), frame.payload.begin(), frame.payload.end());
    if (!frame.last)
        return std::nullopt;
    assembling.reset();
    return std::exchange(assembled, {});
}

std::vector<ethernet_frame> ethernet_stream::send(byte_view bytes, const mac_address& from, const mac_address& to)
{
    std::vector<ethernet_frame> frames;
    const std::uint16_t sequence = next_sequence++;
    // 3000 bytes make frames of 1490, 1490 and 20; no bytes still make one empty frame that is
    // both first and last.
    do {
        const std::size_t size = std::min(bytes.size(), frame_payload_max);
        ethernet_frame& frame = frames.emplace_back();
        frame.destination = to;
        frame.source = from;
        frame.sequence = sequence;
        frame.first = frames.size() == 1;
        frame.payload.assign(bytes.begin(), bytes.begin() + size);
        bytes = bytes.subspan(size);
        frame.last = bytes.empty();
    } while (!bytes.empty());
    return frames;
}

} // namespace zar::devsim

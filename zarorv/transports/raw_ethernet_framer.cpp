/*
 * Packs outgoing writes into frames and rebuilds the byte stream from incoming ones. Outgoing
 * bytes wait in pendingFrames until takeOutgoingFrames serialises and clears them. Incoming frames
 * are filtered by accepts; whole ones go straight to receivedBytes, while fragments gather in
 * reassemblyBuffer until the last one arrives, and takeIncomingBytes empties the result. The two
 * directions share only the address settings.
 */
#include "zarorv/transports/raw_ethernet_framer.hpp"

#include <algorithm>
#include <utility>

namespace zarorv {

void RawEthernetFramer::addOutgoing(std::span<const uint8_t> bytes, bool newPacket)
{
    // With 1000 bytes pending, a write of 400 joins them (1400); a further 100 would make 1500,
    // over 1490, and opens a new frame.
    if (newPacket && !pendingFrames.empty() &&
        pendingFrames.back().payload.size() + bytes.size() <= RawEthernetFrame::maxPayload) {
        auto& payload = pendingFrames.back().payload;
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        return;
    }
    // A joined write uses up no number; a continuation takes the last pending frame's.
    const uint16_t sequence = newPacket               ? nextSequence++
                              : pendingFrames.empty() ? uint16_t{0}
                                                      : pendingFrames.back().sequence;
    bool first = newPacket;
    // 3000 bytes become pieces of 1490, 1490 and 20 under one sequence number. An empty write that
    // reaches this point still yields one empty frame.
    do {
        auto& frame = startFrame(sequence, first);
        const size_t length = std::min(bytes.size(), RawEthernetFrame::maxPayload);
        frame.payload.assign(bytes.begin(), bytes.begin() + length);
        bytes = bytes.subspan(length);
        frame.lastFragment = bytes.empty();
        first = false;
    } while (!bytes.empty());
}

RawEthernetFrame& RawEthernetFramer::startFrame(uint16_t sequence, bool first)
{
    auto& frame = pendingFrames.emplace_back();
    frame.source = localAddress;
    frame.destination = deviceAddress;
    frame.sequence = sequence;
    frame.firstFragment = first;
    return frame;
}

std::vector<std::vector<uint8_t>> RawEthernetFramer::takeOutgoingFrames()
{
    std::vector<std::vector<uint8_t>> frames;
    frames.reserve(pendingFrames.size());
    for (const auto& frame : pendingFrames)
        frames.push_back(frame.toBytes());
    pendingFrames.clear();
    return frames;
}

bool RawEthernetFramer::accepts(const RawEthernetFrame& frame) const
{
    return frame.ethertype == RawEthernetFrame::deviceToHost &&
           (frame.destination == localAddress || frame.destination == broadcastMac) &&
           (acceptAnySource || frame.source == deviceAddress);
}

bool RawEthernetFramer::addIncomingFrame(std::span<const uint8_t> frameBytes)
{
    RawEthernetFrame frame;
    if (!frame.fromBytes(frameBytes) || !accepts(frame))
        return false;
    // A whole frame leaves a reassembly in progress untouched.
    if (frame.firstFragment && frame.lastFragment) {
        receivedBytes.insert(receivedBytes.end(), frame.payload.begin(), frame.payload.end());
        return true;
    }
    reassemble(frame);
    // Also true when earlier bytes are still waiting, even if this piece completed nothing.
    return !receivedBytes.empty();
}

void RawEthernetFramer::reassemble(RawEthernetFrame& frame)
{
    if (frame.firstFragment) {
        // A new first piece replaces any unfinished packet.
        reassembling = true;
        reassemblySequence = frame.sequence;
        reassemblyBuffer = std::move(frame.payload);
        return;
    }
    // A piece of another packet, or one that would grow the packet past any real one: the
    // reassembly cannot be right any more.
    if (!reassembling || frame.sequence != reassemblySequence ||
        reassemblyBuffer.size() + frame.payload.size() > maxReassembly) {
        endReassembly();
        return;
    }
    // Pieces carry no index of their own, so they are joined in order of arrival.
    reassemblyBuffer.insert(reassemblyBuffer.end(), frame.payload.begin(), frame.payload.end());
    if (frame.lastFragment) {
        receivedBytes.insert(receivedBytes.end(), reassemblyBuffer.begin(), reassemblyBuffer.end());
        endReassembly();
    }
}

void RawEthernetFramer::endReassembly()
{
    reassembling = false;
    reassemblyBuffer.clear();
}

std::vector<uint8_t> RawEthernetFramer::takeIncomingBytes()
{
    return std::exchange(receivedBytes, {});
}

} // namespace zarorv

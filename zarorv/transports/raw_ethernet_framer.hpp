#pragma once

#include "zarorv/transports/mac_address.hpp"
#include "zarorv/transports/raw_ethernet_frame.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace zarorv {

// Turns the device byte stream into frames for one device and back: short writes share a frame,
// long ones are cut into numbered pieces, and received pieces are put together again. The
// outgoing side belongs to one thread and the incoming side to another.
class RawEthernetFramer {
public:
    // The largest packet of the byte stream; a reassembly growing past it is discarded.
    static constexpr size_t maxReassembly = 65535 + 7;

    // Queues one write (`newPacket` true) for the frames to come.
    void addOutgoing(std::span<const uint8_t> bytes, bool newPacket);
    // The bytes of every frame built so far, in order; none are kept.
    std::vector<std::vector<uint8_t>> takeOutgoingFrames();

    // Whether completed bytes are waiting after this frame; frames not meant for us are dropped.
    bool addIncomingFrame(std::span<const uint8_t> frameBytes);
    std::vector<uint8_t> takeIncomingBytes();

    MacAddress localAddress = makerMac(0xFF, 0xFF, 0xFF);
    MacAddress deviceAddress = broadcastMac;
    bool acceptAnySource = false;

private:
    bool accepts(const RawEthernetFrame& frame) const;
    RawEthernetFrame& startFrame(uint16_t sequence, bool first);
    void reassemble(RawEthernetFrame& frame);
    void endReassembly();

    bool reassembling = false;
    uint16_t reassemblySequence = 0;
    std::vector<uint8_t> reassemblyBuffer;
    std::vector<uint8_t> receivedBytes;
    std::vector<RawEthernetFrame> pendingFrames;
    uint16_t nextSequence = 0;
};

} // namespace zarorv

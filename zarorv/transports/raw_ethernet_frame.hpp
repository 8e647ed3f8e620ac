#pragma once

#include "zarorv/transports/mac_address.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zarorv {

// One Ethernet frame of the device protocol: addresses, our ethertype, a marker, the payload size,
// the packet number, the fragment flags and up to 1490 bytes of the device byte stream.
struct RawEthernetFrame {
    static constexpr uint16_t hostToDevice = 0xCAB1;
    static constexpr uint16_t deviceToHost = 0xCAB2;
    static constexpr uint32_t frameMarker = 0xAAAA5555;
    static constexpr size_t headerSize = 24;
    static constexpr size_t maxPayload = 1490;

    RawEthernetFrame() = default;
    explicit RawEthernetFrame(std::span<const uint8_t> bytes) { fromBytes(bytes); }

    std::vector<uint8_t> toBytes() const;
    // False (and `decodeError`) for bytes too short to hold the header; the frame is then unchanged.
    bool fromBytes(std::span<const uint8_t> bytes);

    bool decodeError = false;
    MacAddress destination = broadcastMac;
    MacAddress source = makerMac(0xFF, 0xFF, 0xFF);
    uint16_t ethertype = hostToDevice;
    uint32_t marker = frameMarker;
    uint16_t payloadLength = 0; // 0 writes the payload's own length
    uint16_t sequence = 0;
    bool firstFragment = true;
    bool lastFragment = true;
    bool deviceBufferHalfFull = false;
    std::vector<uint8_t> payload;
};

} // namespace zarorv

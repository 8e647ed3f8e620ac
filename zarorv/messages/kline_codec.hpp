#pragma once

#include "zarorv/messages/iso9141_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zarorv {

// The K-line frame being put together from several packets, one per decoder.
struct KLineAssembly {
    std::shared_ptr<ISO9141Message> frame; // empty between frames
    uint64_t packetCount = 0;
};

// A frame holds at most this many bytes; a longer one is dropped.
constexpr size_t kLineAssemblyMaximum = 500;

// Adds one packet to the assembly; yields the frame with the packet that completes it. A first
// packet of fewer than 3 bytes, or a frame that would pass 500 bytes, drops the assembly. Nothing,
// with the assembly left as it was, below 24 bytes.
std::shared_ptr<RawMessage> readKLine(wire::Bytes record, KLineAssembly& assembly);

} // namespace zarorv

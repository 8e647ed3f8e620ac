#pragma once

#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>

// An accessory's answers to 0xF2 requests {u32 kind, u32 index, u32 offset, u32 size} of kinds 7
// to 12, 15 and 16, whole packets on network 242 ready to send: the request's 16 header bytes, then for reads
// of kinds 8, 10 and 16 a status byte and the data, for kind 15 the data, and for writes an
// acknowledgement byte.
namespace zar::devsim {

bool is_accessory_kind(byte_view request);

// None for a malformed request, a device without an accessory, or one that does not answer now.
std::optional<byte_vector> accessory_reply(byte_view request, device_state& state);

} // namespace zar::devsim

#pragma once

#include "zarorv/bootloader/xtea.hpp"

#include <cstdint>
#include <optional>

namespace zarorv {
class Device;
}

namespace zarorv::Bootloader {

// The installed key of the device's model; four zero words and `*found` false when there is none.
XteaKey getModelKey(Device& device, bool* found);

// `keyValue` followed by the store's three data-key words; empty when the store has none.
std::optional<XteaKey> makeSerialKey(uint32_t keyValue);

// Draws a fresh nonce into `expected` (the answer the chip must give) and enciphers it under the
// model key, then under the value key of `keyValue`, into `challenge` (`expected[0]` in the low
// word). False, with nothing drawn, when the store lacks the data-key words.
[[nodiscard]] bool makeChallenge(uint32_t keyValue, uint32_t expected[2], uint64_t& challenge, const XteaKey& modelKey);

} // namespace zarorv::Bootloader

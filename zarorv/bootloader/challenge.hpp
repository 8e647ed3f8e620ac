#pragma once

#include "zarorv/bootloader/xtea.hpp"

#include <array>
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

// A challenge for the device's model and `keyValue`, with the answer the chip must give.
struct ChallengeWords {
    uint32_t expected[2] = {};
    uint64_t challenge = 0;

    // The challenge as its two words, 32-bit little-endian, low word first.
    std::array<uint8_t, 8> bytes() const;
    // Whether the two little-endian words at `answer` are the expected ones.
    bool answeredBy(const uint8_t* answer) const;
};

// Empty, with a line, when the device's model has no key or the store lacks the data-key words.
std::optional<ChallengeWords> challengeFor(Device& device, uint32_t keyValue);

} // namespace zarorv::Bootloader

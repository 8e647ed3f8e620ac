#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"
#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace zar::devsim {

inline constexpr std::uint8_t challenge_command = 0xA2;

// The nonce of an 8-byte challenge (two little-endian words) deciphered under the value key of
// `key_value`, then under the model key, recorded in `memory`; none for another size or while the
// device lacks a key.
std::optional<std::array<std::uint32_t, 2>> recover_nonce(bootloader_memory& memory, std::uint32_t key_value,
                                                          byte_view challenge);

// The answer to command 0xA2, whose arguments are a challenge of two little-endian words: deciphered
// under the value key of `serial`, then under the model key, it gives the nonce, which the device
// records and answers as 0xA2, the two nonce words little-endian and a zero byte, on the command
// network. None for a challenge of another size, or while the device lacks a key.
std::optional<byte_vector> answer_challenge(bootloader_memory& memory, std::uint32_t serial, byte_view arguments);

} // namespace zar::devsim

#pragma once

#include <cstdint>

namespace zarorv {

// The first byte of a packet in the long form, with a command or a network's record behind it.
inline constexpr uint8_t commandLongForm = 0x0B;
inline constexpr uint8_t networkLongForm = 0x0C;
// The command byte in front of every extended command.
inline constexpr uint8_t extendedCommandByte = 0xF0;

} // namespace zarorv

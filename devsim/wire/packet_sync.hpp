#pragma once

#include <cstdint>

namespace zar::devsim {

// The byte every packet starts with, either way.
inline constexpr std::uint8_t packet_sync_byte = 0xAA;

} // namespace zar::devsim

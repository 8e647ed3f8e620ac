#pragma once

#include "zarorv/device/device.hpp"

#include <cstddef>
#include <cstdint>

// Extended data: chunked reads and writes through command 0xF2 with which the accessories and PHYs
// inside a device are queried and programmed. A request is {u32 kind, u32 index, u32 offset, u32
// size}, for a write followed by a 2048-byte data area; each is answered on network 242 with the
// request's header, then the data (reads) or an acknowledgement byte (some writes).
namespace zar::core {

inline constexpr std::size_t extended_header_size = 16;
inline constexpr std::uint32_t extended_chunk_room = 2048;

// True when every chunk was answered with its whole data; `out` holds the chunks received before a
// failure. True at once for `length` 0.
bool read_extended_data(zarorv::Device& device, std::uint32_t kind, std::uint32_t index, std::uint8_t* out,
                        std::uint32_t length);
// True when every chunk was answered, and acknowledged for the kinds that acknowledge. True at once
// for `length` 0.
bool write_extended_data(zarorv::Device& device, std::uint32_t kind, std::uint32_t index, const std::uint8_t* data,
                         std::uint32_t length);

} // namespace zar::core

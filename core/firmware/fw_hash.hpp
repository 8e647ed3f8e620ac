#pragma once

#include <cstdint>
#include <string_view>

namespace zar::core {

// The CRC-32 of IEEE 802.3 and zlib; start with 0 and continue over further blocks.
std::uint32_t crc32(std::uint32_t crc, const void* data, std::uint32_t length);

// DJB2 of every byte of the text, each taken as a signed value: the key of a firmware image name.
std::uint32_t djb2(std::string_view text);

} // namespace zar::core

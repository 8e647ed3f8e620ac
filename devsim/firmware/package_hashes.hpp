#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <string_view>

// The checks of a firmware package, written by the simulator's own code so that a fault in the
// program's reader is not mirrored here.
namespace zar::devsim {

// The CRC-32 of zlib and IEEE 802.3 (reflected polynomial 0xEDB88320), continued from `crc`.
std::uint32_t package_crc32(byte_view bytes, std::uint32_t crc = 0);

// Bernstein's DJB2 hash of an image name, every character taken as a signed byte.
std::uint32_t image_name_hash(std::string_view name);

} // namespace zar::devsim

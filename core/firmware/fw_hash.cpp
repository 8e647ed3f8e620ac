#include "core/firmware/fw_hash.hpp"

#include "zarorv/util/crc32.hpp"
#include "zarorv/util/djb2.hpp"

#include <algorithm>
#include <limits>

namespace zar::core {

std::uint32_t crc32(std::uint32_t crc, const void* data, std::uint32_t length)
{
    // The library's CRC counts in int; feed lengths past its range in pieces.
    constexpr std::uint32_t piece = std::numeric_limits<int>::max();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (length > 0) {
        const std::uint32_t count = std::min(length, piece);
        crc = zarorv::CRC32::update(crc, bytes, static_cast<int>(count));
        bytes += count;
        length -= count;
    }
    return crc;
}

std::uint32_t djb2(std::string_view text)
{
    return zarorv::djb2(text);
}

} // namespace zar::core

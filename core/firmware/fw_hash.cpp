#include "core/firmware/fw_hash.hpp"

#include "zarorv/util/djb2.hpp"

#include <zlib.h>

namespace zar::core {

std::uint32_t crc32(std::uint32_t crc, const void* data, std::uint32_t length)
{
    // zlib's CRC reads several words at a time: a package of tens of megabytes is checked at
    // every load, so this is on the path of showing the firmware page.
    return static_cast<std::uint32_t>(crc32_z(crc, static_cast<const Bytef*>(data), length));
}

std::uint32_t djb2(std::string_view text)
{
    return zarorv::djb2(text);
}

} // namespace zar::core

#include "zarorv/util/crc32.hpp"

#include <array>

namespace zarorv {
namespace {

constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1U) ? (c >> 1) ^ 0xEDB88320U : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> table = makeTable();

} // namespace

std::uint32_t CRC32::update(std::uint32_t crc, const std::uint8_t* bytes, int count)
{
    crc = ~crc;
    for (int i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFU] ^ (crc >> 8);
    return ~crc;
}

} // namespace zarorv

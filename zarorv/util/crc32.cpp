/*
 * Computes a CRC-32 eight bytes at a time from tables built at compile time, then finishes the
 * remainder byte by byte; 20 bytes take two rounds of eight and four single steps.
 */
#include "zarorv/util/crc32.hpp"

#include <array>

namespace zarorv {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table k advances the CRC over a byte followed by k zero bytes, so eight bytes take one lookup
// each instead of eight dependent steps.
constexpr Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1U) ? (c >> 1) ^ 0xEDB88320U : c >> 1;
        tables[0][i] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        // Runs the previous table's entry over one more zero byte.
        for (std::uint32_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFFU];
    }
    return tables;
}

constexpr Tables tables = makeTables();

std::uint32_t loadLittle32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace

std::uint32_t CRC32::update(std::uint32_t crc, const std::uint8_t* bytes, int count)
{
    // Undoes the inversion of the previous call's result, which lets calls chain; a starting 0
    // becomes 0xFFFFFFFF.
    crc = ~crc;
    for (; count >= 8; count -= 8, bytes += 8) {
        const std::uint32_t low = loadLittle32(bytes) ^ crc;
        const std::uint32_t high = loadLittle32(bytes + 4);
        // The first byte has seven after it, so it uses table 7; the eighth has none and uses
        // table 0.
        crc = tables[7][low & 0xFFU] ^ tables[6][(low >> 8) & 0xFFU] ^ tables[5][(low >> 16) & 0xFFU] ^
              tables[4][low >> 24] ^ tables[3][high & 0xFFU] ^ tables[2][(high >> 8) & 0xFFU] ^
              tables[1][(high >> 16) & 0xFFU] ^ tables[0][high >> 24];
    }
    for (; count > 0; --count, ++bytes)
        crc = tables[0][(crc ^ *bytes) & 0xFFU] ^ (crc >> 8);
    return ~crc;
}

} // namespace zarorv

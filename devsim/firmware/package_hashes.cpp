/*
 * Computes a CRC-32 from a table built at compile time, and a name hash that wraps at 32 bits.
 */
#include "devsim/firmware/package_hashes.hpp"

#include <array>

namespace zar::devsim {
namespace {

constexpr std::array<std::uint32_t, 256> crc_table()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto package_crc_table = crc_table();

} // namespace

std::uint32_t package_crc32(byte_view bytes, std::uint32_t crc)
{
    // Undoes the inversion that ended an earlier call, so passing in its result continues the same
    // CRC over the next bytes.
    crc = ~crc;
    for (const std::uint8_t byte : bytes)
        crc = package_crc_table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t image_name_hash(std::string_view name)
{
    std::uint32_t hash = 5381;
    // The name "a" gives 5381 * 33 + 97 = 177670, and a byte of 0xFF counts as -1.
    for (const char c : name)
        hash = hash * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return hash;
}

} // namespace zar::devsim

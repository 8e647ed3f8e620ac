#include "zarorv/util/crc32.hpp"

#include <array>

namespace zarorv {
namespace {

constexpr uint32_t polynomial = 0xEDB88320;

constexpr std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ polynomial : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr auto table = makeTable();

} // namespace

uint32_t CRC32::update(uint32_t crc, const uint8_t* bytes, int count) {
    crc = ~crc;
    for (int i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace zarorv

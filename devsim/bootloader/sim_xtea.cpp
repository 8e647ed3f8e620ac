/*
 * Enciphers and deciphers single two-word XTEA blocks with a 128-bit key. Deciphering replays the
 * enciphering rounds backwards, so the two loops must change together. Blocks are not chained, so
 * a caller walks longer data itself, eight bytes at a time.
 */
#include "devsim/bootloader/sim_xtea.hpp"

namespace zar::devsim {
namespace {

constexpr uint32_t delta = 0x9E3779B9;
constexpr int cycles = 32;

uint32_t mix(uint32_t v)
{
    return ((v << 4) ^ (v >> 5)) + v;
}

uint32_t load_le(const uint8_t* p)
{
    // Built from shifts, so the result does not depend on the machine's byte order.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void store_le(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

void xtea_encipher(std::array<uint32_t, 2>& block, const xtea_key& key)
{
    auto [v0, v1] = block;
    uint32_t sum = 0;
    for (int i = 0; i < cycles; ++i) {
        v0 += mix(v1) ^ (sum + key[sum & 3]);
        sum += delta;
        v1 += mix(v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    block = {v0, v1};
}

void xtea_decipher(std::array<uint32_t, 2>& block, const xtea_key& key)
{
    auto [v0, v1] = block;
    // Starts from the sum that enciphering ends with: 32 times delta modulo 2^32, which is
    // 0xC6EF3720.
    uint32_t sum = delta * uint32_t(cycles);
    for (int i = 0; i < cycles; ++i) {
        v1 -= mix(v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= delta;
        v0 -= mix(v1) ^ (sum + key[sum & 3]);
    }
    block = {v0, v1};
}

void xtea_decipher_bytes(uint8_t* block, const xtea_key& key)
{
    std::array<uint32_t, 2> words{load_le(block), load_le(block + 4)};
    xtea_decipher(words, key);
    store_le(block, words[0]);
    store_le(block + 4, words[1]);
}

} // namespace zar::devsim

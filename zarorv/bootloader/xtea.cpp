/*
 * Enciphers a single 8-byte block with XTEA; the byte overload converts to two words, runs the
 * word overload and overwrites its input.
 */
#include "zarorv/bootloader/xtea.hpp"

#include "zarorv/bootloader/field_bytes.hpp"

namespace zarorv::Bootloader {

void xteaEncipher(std::array<uint32_t, 2>& block, const XteaKey& key)
{
    constexpr uint32_t delta = 0x9E3779B9;
    uint32_t v0 = block[0];
    uint32_t v1 = block[1];
    uint32_t sum = 0;
    for (int cycle = 0; cycle < 32; ++cycle) {
        // The sum must grow between the two half-steps, since each picks its key word from it: the
        // first cycle uses key[0], then key[3]. Unsigned wrap-around is part of the cipher.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    block = {v0, v1};
}

void xteaEncipher(uint8_t* block, const XteaKey& key)
{
    std::array<uint32_t, 2> words{readUInt32LE(block), readUInt32LE(block + 4)};
    xteaEncipher(words, key);
    writeUInt32LE(block, words[0]);
    writeUInt32LE(block + 4, words[1]);
}

} // namespace zarorv::Bootloader

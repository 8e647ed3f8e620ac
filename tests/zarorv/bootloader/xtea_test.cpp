/*
 * Checks the XTEA cipher against known vectors and the helpers that store and read its words as
 * bytes. The vectors cover the form that works on words; a separate test covers the form that
 * works on bytes, and the last one checks the byte helpers alone.
 */
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/bootloader/xtea.hpp"

#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

struct Vector {
    XteaKey key;
    std::array<uint32_t, 2> plain;
    std::array<uint32_t, 2> cipher;
};

// Published XTEA test vectors, 32 cycles, written as big-endian words.
const Vector publishedVectors[] = {
    {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, {0x41424344, 0x45464748}, {0x497DF3D0, 0x72612CB5}},
    {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, {0x41414141, 0x41414141}, {0xE78F2D13, 0x744341D8}},
    {{0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F}, {0x5A5B6E27, 0x8948D77F}, {0x41414141, 0x41414141}},
    {{0, 0, 0, 0}, {0x41424344, 0x45464748}, {0xA0390589, 0xF8B8EFA5}},
    {{0, 0, 0, 0}, {0x41414141, 0x41414141}, {0xED23375A, 0x821A8C2D}},
    {{0, 0, 0, 0}, {0x70E1225D, 0x6E4E7655}, {0x41414141, 0x41414141}},
};

TEST(Xtea, EnciphersThePublishedVectors)
{
    for (const auto& vector : publishedVectors) {
        // Enciphering works in place, so it gets a copy and the vector stays intact for the
        // message.
        auto block = vector.plain;
        xteaEncipher(block, vector.key);
        EXPECT_EQ(block, vector.cipher) << std::hex << vector.plain[0];
    }
}

TEST(Xtea, TakesTheBytesOfABlockAsTwoLittleEndianWords)
{
    const auto& vector = publishedVectors[0];
    uint8_t bytes[8];
    writeUInt32LE(bytes, vector.plain[0]);
    writeUInt32LE(bytes + 4, vector.plain[1]);
    xteaEncipher(bytes, vector.key);
    // The vector's first cipher word 0x497DF3D0 comes out as D0 F3 7D 49, lowest byte first. Bytes
    // stored in big-endian order would fail here although the word test passes.
    const uint8_t expected[8] = {0xD0, 0xF3, 0x7D, 0x49, 0xB5, 0x2C, 0x61, 0x72};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST(FieldBytes, StoreTheLeastSignificantByteFirst)
{
    // The 0xEE at each end shows whether the write stays within its four bytes. Starting at offset
    // 1 also covers an address that need not be aligned for a 32-bit word.
    uint8_t bytes[6] = {0xEE, 0, 0, 0, 0, 0xEE};
    writeUInt32LE(bytes + 1, 0x12345678);
    const uint8_t expected[6] = {0xEE, 0x78, 0x56, 0x34, 0x12, 0xEE};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), std::vector<uint8_t>(expected, expected + 6));
    EXPECT_EQ(readUInt32LE(bytes + 1), 0x12345678u);
}

} // namespace
} // namespace zarorv::Bootloader

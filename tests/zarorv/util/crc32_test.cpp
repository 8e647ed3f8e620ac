/*
 * Checks CRC32::update against known values and against itself. The CRC so far goes in as the
 * first argument, starting from 0, so splitting the input over several calls must not change the
 * result.
 */
#include "zarorv/util/crc32.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace zarorv {
namespace {

const std::uint8_t* textBytes(std::string_view text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(CRC32, matchesTheCheckValue)
{
    EXPECT_EQ(CRC32::update(0, textBytes("123456789"), 9), 0xCBF43926U);
}

TEST(CRC32, chainedCallsGiveTheCrcOfTheConcatenation)
{
    const std::string_view text = "123456789";
    // Cuts at 0 and 9 leave one part empty, which must not disturb the chain.
    for (int cut = 0; cut <= 9; ++cut) {
        const std::uint32_t first = CRC32::update(0, textBytes(text), cut);
        EXPECT_EQ(CRC32::update(first, textBytes(text) + cut, 9 - cut), 0xCBF43926U) << "cut at " << cut;
    }
}

TEST(CRC32, LongRunsMatchTheByteByByteCrcAtEveryLengthAndAlignment)
{
    std::vector<std::uint8_t> bytes(80);
    // 151 is odd, so the 80 values all differ modulo 256 and a byte read from the wrong place
    // shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 151 + 7);
    // Known value of a longer text, taken mostly eight bytes at a time.
    EXPECT_EQ(CRC32::update(0, textBytes("The quick brown fox jumps over the lazy dog"), 43), 0x414FA339U);
    // Covers each offset within eight bytes, with lengths up to the buffer's end: start 7 goes up
    // to 73.
    for (int start = 0; start < 8; ++start) {
        for (int length = 0; length + start <= int(bytes.size()); ++length) {
            std::uint32_t byByte = 0;
            for (int i = 0; i < length; ++i)
                byByte = CRC32::update(byByte, bytes.data() + start + i, 1);
            EXPECT_EQ(CRC32::update(0, bytes.data() + start, length), byByte) << start << "+" << length;
        }
    }
}

TEST(CRC32, noBytesKeepTheCrc)
{
    EXPECT_EQ(CRC32::update(0, nullptr, 0), 0U);
    EXPECT_EQ(CRC32::update(0x12345678U, textBytes("x"), 0), 0x12345678U);
    // A negative length counts as no bytes.
    EXPECT_EQ(CRC32::update(0x12345678U, textBytes("x"), -5), 0x12345678U);
}

} // namespace
} // namespace zarorv

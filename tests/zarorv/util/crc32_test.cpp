#include "zarorv/util/crc32.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>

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
    for (int cut = 0; cut <= 9; ++cut) {
        const std::uint32_t first = CRC32::update(0, textBytes(text), cut);
        EXPECT_EQ(CRC32::update(first, textBytes(text) + cut, 9 - cut), 0xCBF43926U) << "cut at " << cut;
    }
}

TEST(CRC32, noBytesKeepTheCrc)
{
    EXPECT_EQ(CRC32::update(0, nullptr, 0), 0U);
    EXPECT_EQ(CRC32::update(0x12345678U, textBytes("x"), 0), 0x12345678U);
    EXPECT_EQ(CRC32::update(0x12345678U, textBytes("x"), -5), 0x12345678U);
}

} // namespace
} // namespace zarorv

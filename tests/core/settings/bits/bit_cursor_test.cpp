#include "core/settings/bits/bit_cursor.hpp"

#include <cstdint>
#include <gtest/gtest.h>

namespace zar::core {
namespace {

TEST(bit_cursor, counts_the_bits_left_and_never_wraps_below_zero)
{
    const std::uint8_t pack[2] = {0, 0};
    bit_cursor<const std::uint8_t> cursor{pack, 0, 0, 2};
    EXPECT_EQ(cursor.bits_left(), 16u);
    cursor.skip(13);
    EXPECT_EQ(cursor.bit, 5);
    EXPECT_EQ(cursor.byte, 1u);
    EXPECT_EQ(cursor.bits_left(), 3u);
    EXPECT_TRUE(cursor.fits(3));
    EXPECT_FALSE(cursor.fits(4));
    cursor.skip(3);
    EXPECT_EQ(cursor.bits_left(), 0u);
    // Reserved bits past the end step on without reading, and nothing fits after them.
    cursor.skip(70);
    EXPECT_EQ(cursor.byte * 8 + cursor.bit, 86u);
    EXPECT_EQ(cursor.bits_left(), 0u);
    EXPECT_FALSE(cursor.fits(1));
}

} // namespace
} // namespace zar::core

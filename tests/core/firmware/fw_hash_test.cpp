/*
 * Pins down the two checksums used with firmware packages: djb2 over a string and crc32 over a
 * byte range. The djb2 results are compared with values worked out by hand, and crc32 with its
 * standard check value and with the zarorv library's own CRC. Both crc32 tests also feed a result
 * back in as the start value, which must equal one pass over the joined data.
 */
#include "core/firmware/fw_hash.hpp"
#include "zarorv/util/crc32.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

// Each step is hash * 33 + character, starting at 5381, so "a" gives 5381 * 33 + 97 = 177670.
// Characters count as signed: 0xFF adds -1 and 0x80 adds -128. A zero byte is hashed like any
// other, hence the explicit length of 3 in the last case.
TEST(djb2, table)
{
    const struct {
        std::string text;
        std::uint32_t hash;
    } cases[] = {
        {"", 5381U},
        {"a", 177670U},
        {"ab", 177670U * 33U + 'b'},
        {"\xFF", 5381U * 33U - 1U},
        {"\x80", 5381U * 33U - 128U},
        {std::string("a\0b", 3), (177670U * 33U) * 33U + 'b'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(djb2(c.text), c.hash) << c.text;
}

TEST(crc32, check_value_and_continuation)
{
    const std::string text = "123456789";
    EXPECT_EQ(crc32(0, text.data(), 9), 0xCBF43926U);
    EXPECT_EQ(crc32(crc32(0, text.data(), 4), text.data() + 4, 5), 0xCBF43926U);
    EXPECT_EQ(crc32(0, text.data(), 0), 0U);
}

TEST(crc32, agrees_with_the_library_crc_over_every_alignment_and_tail)
{
    std::vector<std::uint8_t> data((std::size_t{1} << 20) + 77);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    // The longest length is the buffer size minus 7, so the largest start, 7, ends exactly at the
    // end of the buffer. Splitting at a third also covers an empty first part: a length of 1
    // splits into 0 and 1.
    for (const std::size_t start : {0, 1, 3, 7})
        for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
                                         std::size_t{4099}, data.size() - 7}) {
            const std::uint8_t* first = data.data() + start;
            const auto count = static_cast<std::uint32_t>(length);
            EXPECT_EQ(crc32(0, first, count), zarorv::CRC32::update(0, first, static_cast<int>(length)))
                << start << '+' << length;
            // Continuing over a second part gives the CRC of the whole.
            EXPECT_EQ(crc32(crc32(0, first, count / 3), first + count / 3, count - count / 3), crc32(0, first, count))
                << start << '+' << length;
        }
}

} // namespace
} // namespace zar::core

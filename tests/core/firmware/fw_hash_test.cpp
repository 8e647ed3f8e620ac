#include "core/firmware/fw_hash.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zar::core {
namespace {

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

} // namespace
} // namespace zar::core

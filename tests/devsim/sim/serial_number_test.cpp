/*
 * Checks that serial texts map to numbers one to one: plain decimal up to 16796159, six base-36
 * characters from 0A0000, which is 10 * 36^4 = 16796160.
 */
#include "devsim/sim/serial_number.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace zar::devsim {
namespace {

TEST(serial_number, decimal_below_0A0000_and_base36_from_there)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"7", 7},
        {"123456", 123456},
        {"16796159", 16796159},
        {"0A0000", 16796160},
        {"TV1234", 0x6B9FD3D0},
        {"ZZZZZZ", 2176782335u},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(serial_number_of(text), number) << text;
}

TEST(serial_number, refuses_texts_that_would_not_come_back_the_same)
{
    // "16796160" would come back as 0A0000, and "09ZZZZ" as 16796159.
    for (const char* text : {"", "0", "0123", "16796160", "A0000", "09ZZZZ", "tv1234", "TV-234", "TV12345"})
        EXPECT_THROW(serial_number_of(text), std::invalid_argument) << text;
}

} // namespace
} // namespace zar::devsim

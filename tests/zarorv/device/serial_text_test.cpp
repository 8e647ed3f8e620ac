/*
 * Checks the conversion between a device's serial number and its text in both directions. Numbers
 * below 16796160 are written in decimal, larger ones as six base-36 digits, and those that need
 * more than six digits become "0". Reading has more cases than writing, because it must also give
 * a defined number for short, lower-case and malformed text.
 */
#include "zarorv/device/device.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace zarorv {
namespace {

struct NumberCase {
    uint32_t number;
    const char* text;
};

class SerialNumberToText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SerialNumberToText, GivesTheText)
{
    EXPECT_EQ(Device::serialNumberToText(GetParam().number), GetParam().text);
}

// "0A0000" is 10 * 36^4 = 16796160, the smallest number written in base 36, and "ZZZZZZ" is 36^6 -
// 1 = 2176782335, the largest. The table takes both sides of each limit.
INSTANTIATE_TEST_SUITE_P(Table, SerialNumberToText,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{7, "7"}, NumberCase{16796159, "16796159"},
                                           NumberCase{16796160, "0A0000"}, NumberCase{2039054185, "XQ00A1"},
                                           NumberCase{2176782335, "ZZZZZZ"}, NumberCase{2176782336, "0"},
                                           NumberCase{0xFFFFFFFF, "0"}));

class SerialTextToNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SerialTextToNumber, GivesTheNumber)
{
    EXPECT_EQ(Device::serialTextToNumber(GetParam().text), GetParam().number);
}

// "123456" starts with two digits and is read as decimal, while "0A0000" has a letter in second
// place and is read as base 36. "A0000" is one character short and gives 0, not its base-36 value
// of 16796160.
INSTANTIATE_TEST_SUITE_P(Table, SerialTextToNumber,
                         ::testing::Values(NumberCase{2176782335, "ZZZZZZ"}, NumberCase{16796160, "0A0000"},
                                           NumberCase{123456, "123456"}, NumberCase{0, "A0000"}, NumberCase{7, "7"},
                                           NumberCase{0, ""}, NumberCase{2039054185, "xq00a1"},
                                           NumberCase{2039054185, "XQ00A1"},
                                           // Two leading digits read as decimal up to the first other character.
                                           NumberCase{12, "12AB"}, NumberCase{0, "A"},
                                           // Characters outside the base-36 digits count 0.
                                           NumberCase{Device::serialTextToNumber("XQ0001"), "XQ-001"},
                                           // Past the signed 32-bit range.
                                           NumberCase{0, "2147483648"}, NumberCase{2147483647, "2147483647"},
                                           NumberCase{1234567, "1234567"}));

// These texts all have a letter among the first two characters and six characters in all, so they
// are read as base 36. Decimal text with leading zeros would not come back the same.
TEST(SerialText, EveryBase36TextRoundTrips)
{
    for (const std::string text : {"0A0000", "XQ0001", "TV1234", "ZZZZZZ", "A00001"})
        EXPECT_EQ(Device::serialNumberToText(Device::serialTextToNumber(text)), text);
}

} // namespace
} // namespace zarorv

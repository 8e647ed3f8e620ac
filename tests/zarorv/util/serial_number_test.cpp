/*
 * Checks where serialNumberToText changes from decimal to six base-36 characters, and to "0"
 * beyond their range.
 */
#include "zarorv/util/serial_number.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

TEST(SerialNumberToText, DecimalBelow0A0000AndBase36UpToZZZZZZ)
{
    // 16796160 is 10 × 36^4, hence the A; 2176782336 is 36^6, one too many for six digits.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {16796159, "16796159"},
        {16796160, "0A0000"},
        {0x6B9FD3D0, "TV1234"},
        {2176782335u, "ZZZZZZ"},
        {2176782336u, "0"},
        {0xFFFFFFFF, "0"},
    };
    for (const auto& [serial, text] : cases)
        EXPECT_EQ(serialNumberToText(serial), text) << serial;
}

} // namespace
} // namespace zarorv

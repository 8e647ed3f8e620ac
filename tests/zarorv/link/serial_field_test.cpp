/*
 * Checks that `copySerialField` fills a fixed char array only when the text fits together with its
 * terminating null, and otherwise refuses it.
 */
#include "zarorv/link/found_device.hpp"
#include "zarorv/link/serial_field.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

TEST(SerialField, copiesWholeSerialsAndRefusesLongerOnes)
{
    struct Case {
        std::string text;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"XQ0001", true}, {"123", true}, {"", true}, {"1679615", false}, {"16796159", false}, {"XQ00011", false},
    };
    for (const auto& c : cases) {
        FoundDevice found;
        // The filler makes both outcomes visible: after a copy the rest of the 7 bytes must be
        // null, after a refusal all 7 must still be 'x'.
        std::memset(found.serial, 'x', sizeof found.serial);
        EXPECT_EQ(copySerialField(found.serial, c.text), c.fits) << c.text;
        if (c.fits) {
            EXPECT_EQ(std::string(found.serial), c.text);
            for (size_t i = c.text.size(); i < sizeof found.serial; ++i)
                EXPECT_EQ(found.serial[i], '\0') << c.text << " byte " << i;
        } else {
            EXPECT_EQ(std::string(found.serial, sizeof found.serial), std::string(7, 'x')) << c.text;
        }
    }
}

TEST(SerialField, fitsLongerFieldsToo)
{
    char field[16];
    EXPECT_TRUE(copySerialField(field, "16796159"));
    EXPECT_STREQ(field, "16796159");
    // 16 characters would fill the field and leave no room for the null.
    EXPECT_FALSE(copySerialField(field, std::string(16, '1')));
}

} // namespace
} // namespace zarorv

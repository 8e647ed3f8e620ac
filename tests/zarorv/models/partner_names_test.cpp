/*
 * Checks that the last character of a serial selects a partner's name from a table, and that the
 * product name is returned when no entry fits.
 */
#include "zarorv/models/partner_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarorv {
namespace {

// Several letters may share a name: A and B give one, C and D the other. E is missing, so U5000E
// keeps the product name.
constexpr PartnerName lusk2[] = {
    {'A', "Halvard QK-200"}, {'B', "Halvard QK-200"}, {'C', "Halvard QK-200-CLK"}, {'D', "Halvard QK-200-CLK"}};

TEST(PartnerNames, chooseByTheLastCharacterAndKeepTheProductNameOtherwise)
{
    struct Case {
        std::string serial;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"U5000A", "Halvard QK-200"},
        {"U5000C", "Halvard QK-200-CLK"},
        {"U5000D", "Halvard QK-200-CLK"},
        {"U5000E", "Tesk-Lusk 2"},
        {"U5000a", "Tesk-Lusk 2"}, // case matters
        {"U5000c", "Tesk-Lusk 2"},
        {"C", "Halvard QK-200-CLK"},
        {"", "Tesk-Lusk 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(brandedName(c.serial, lusk2, "Tesk-Lusk 2"), c.name) << c.serial;
}

} // namespace
} // namespace zarorv

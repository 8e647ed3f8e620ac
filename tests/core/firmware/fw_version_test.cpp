/*
 * Covers reading, printing and ordering of four-part firmware versions. Parsing takes two or four
 * dot-separated parts and keeps the low byte of each, and a beta mark is held beside the numbers.
 * Printing, equality and ordering leave that mark out, so the tests look at the beta field
 * separately where it matters.
 */
#include "core/firmware/fw_version.hpp"
#include "tests/support/core/firmware/version_of.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::version_of;

// to_string() does not show the beta flag, so it is added here to let one string check the whole
// state.
std::string numbers(const fw_version& v)
{
    return v.to_string() + (v.beta ? " beta" : "");
}

TEST(fw_version, parse_table)
{
    const struct {
        std::string text;
        bool ok;
        std::string result;
    } cases[] = {
        {"1.2", true, "1.2.0.0"},
        {"1.2.3.4", true, "1.2.3.4"},
        {"1.2.3", false, "9.9.9.9"},
        {"1.2.3.4.5", false, "9.9.9.9"},
        {"", false, "9.9.9.9"},
        {"1.2.3.4 (beta)", true, "1.2.3.4 beta"},
        {"(beta)", false, "9.9.9.9 beta"},
        {"1.2 (beta)", true, "1.2.0.0 beta"},
        {"a.b", true, "0.0.0.0"},
        {"1.x", true, "1.0.0.0"},
        {"1..2.3", true, "1.0.2.3"},
        {"1.2.", true, "1.2.0.0"},
        {".1", true, "0.1.0.0"},
        {"256.1", true, "0.1.0.0"},
        {"300.1", true, "44.1.0.0"},
        {" 7.+8", true, "7.8.0.0"},
        {"\t-0.1", true, "0.1.0.0"},
        {"-1.0", true, "255.0.0.0"},
        {"-255.0", true, "1.0.0.0"},
        {"4294967295.0", true, "255.0.0.0"},
        {"4294967296.0", true, "255.0.0.0"},
        {"4294967297.0", true, "255.0.0.0"},
        {"-4294967296.0", true, "255.0.0.0"},
        {"99999999999999999999999.1", true, "255.1.0.0"},
        {std::string("1.2\0.3.4", 8), true, "1.2.0.0"},
    };
    for (const auto& c : cases) {
        fw_version v = version_of(9, 9, 9, 9);
        EXPECT_EQ(v.parse(c.text), c.ok) << c.text;
        EXPECT_EQ(numbers(v), c.result) << c.text;
    }
}

TEST(fw_version, parse_clears_a_previous_beta_flag)
{
    fw_version v = version_of(1, 2, 3, 4, true);
    EXPECT_TRUE(v.parse("5.6"));
    EXPECT_FALSE(v.beta);
}

// The argument counts the parts after the major one, so 0 prints one part and 3 prints all four.
// Values outside 0 to 3 give an empty string.
TEST(fw_version, format_by_count_of_extra_parts)
{
    const fw_version v = version_of(1, 2, 30, 255, true);
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, ""}, {0, "1"}, {1, "1.2"}, {2, "1.2.30"}, {3, "1.2.30.255"}, {4, ""},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(v.format(count), text) << count;
    EXPECT_EQ(v.to_string(), "1.2.30.255");
    EXPECT_EQ(fw_version{}.to_string(), "0.0.0.0");
}

TEST(fw_version, equality_ignores_beta)
{
    EXPECT_EQ(version_of(1, 2, 3, 4, true), version_of(1, 2, 3, 4, false));
    // Each of these lowers one part to zero, so every part has to take part in both equality and
    // ordering.
    for (const fw_version& other :
         {version_of(0, 2, 3, 4), version_of(1, 0, 3, 4), version_of(1, 2, 0, 4), version_of(1, 2, 3, 0)}) {
        EXPECT_NE(version_of(1, 2, 3, 4), other) << other.to_string();
        EXPECT_FALSE(fw_version::greater(other, version_of(1, 2, 3, 4))) << other.to_string();
        EXPECT_TRUE(fw_version::greater(version_of(1, 2, 3, 4), other)) << other.to_string();
    }
}

TEST(fw_version, maps_list_the_newest_first_and_numerically)
{
    // The comparator type is a function pointer, so the function itself must be passed in; a
    // default-constructed map would hold a null pointer and fail on its first comparison.
    std::map<fw_version, std::string, decltype(&fw_version::greater)> versions(&fw_version::greater);
    // As text "1.10" would sort below "1.9"; comparing numbers puts it above.
    for (const char* text : {"1.9", "1.10", "0.255.255.255", "2.0.0.1", "2.0.0.0", "1.10.0.0 (beta)"}) {
        fw_version v;
        ASSERT_TRUE(v.parse(text));
        versions.emplace(v, text);
    }
    std::vector<std::string> order;
    for (const auto& [v, text] : versions)
        order.push_back(text);
    // 1.10 (beta) is the same key as 1.10 and does not replace it.
    EXPECT_EQ(order, (std::vector<std::string>{"2.0.0.1", "2.0.0.0", "1.10", "1.9", "0.255.255.255"}));
    EXPECT_FALSE(versions.begin()->first.beta);
}

} // namespace
} // namespace zar::core

/*
 * Checks the two text helpers for versions: split, which cuts a string at a separator, and
 * parse_int, which tells whether a text starts with a usable number. Both are driven by tables
 * made up mainly of edge cases.
 */
#include "core/firmware/version_text.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace zar::core {
namespace {

// A piece ends at a separator, and what remains after the last one counts only if it is not empty:
// "1.2." gives two pieces and "." gives one empty piece. A zero byte ends the text, even inside a
// longer string.
TEST(split, pieces_table)
{
    const struct {
        std::string text;
        std::vector<std::string_view> pieces;
    } cases[] = {
        {"", {}},
        {"1", {"1"}},
        {"1.2", {"1", "2"}},
        {"1.2.", {"1", "2"}},
        {".1", {"", "1"}},
        {"1..2", {"1", "", "2"}},
        {".", {""}},
        {"..", {"", ""}},
        {std::string("1.2\0.3", 6), {"1", "2"}},
        {std::string("\0.1", 3), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text, '.'), c.pieces) << c.text;
}

// Comparing addresses shows that the pieces are views and not copies, so the text must outlive
// them.
TEST(split, pieces_point_into_the_text)
{
    const std::string text = "ab,cd";
    const auto pieces = split(text, ',');
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[0].data(), text.data());
    EXPECT_EQ(pieces[1].data(), text.data() + 3);
}

// Digits at the start are enough, so "12abc" passes. The limit is 2^63 - 1, and one more fails. A
// sign is judged by the value, since "-0" passes and "-5" does not, but a leading plus or space is
// refused.
TEST(parse_int, table)
{
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"12", true},
        {"0", true},
        {"12abc", true},
        {"-0", true},
        {"9223372036854775807", true},
        {"-5", false},
        {"abc", false},
        {"", false},
        {"-", false},
        {"+5", false},
        {" 5", false},
        {"9223372036854775808", false},
        {"12345678901234567890", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_int(c.text), c.ok) << c.text;
}

} // namespace
} // namespace zar::core

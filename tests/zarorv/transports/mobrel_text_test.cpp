/*
 * Checks two text helpers: splitText, which cuts a text at a separator, and readDecimal, which
 * reads a number from the start of a text or gives nothing.
 */
#include "zarorv/transports/mobrel/mobrel_text.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zarorv::mobrel {
namespace {

// A text with n separators gives n + 1 parts: two blanks in a row give an empty part between them,
// and an empty text gives one empty part.
TEST(MobrelText, SplitKeepsEmptyPartsAndTheTextAfterTheLastSeparator)
{
    using Parts = std::vector<std::string_view>;
    EXPECT_EQ(splitText("", '\n'), Parts{""});
    EXPECT_EQ(splitText("a\n", '\n'), (Parts{"a", ""}));
    EXPECT_EQ(splitText("a  b", ' '), (Parts{"a", "", "b"}));
    EXPECT_EQ(splitText("a b c", ' '), (Parts{"a", "b", "c"}));
}

struct DecimalCase {
    std::string text;
    // Empty when the text must not read as a number.
    std::optional<long long> value;
};

// Found by the test framework through the argument's type, so a failing case is shown by its text.
void PrintTo(const DecimalCase& row, std::ostream* out)
{
    *out << ::testing::PrintToString(row.text);
}

class ReadDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimalTest, ReadsAsTheServiceWritesNumbers)
{
    EXPECT_EQ(readDecimal(GetParam().text), GetParam().value);
}

// Leading blanks and a single sign are accepted, and reading stops at the first character that is
// no digit, so "12abc" gives 12. The last text has twenty digits, more than a long long holds, and
// gives nothing instead of a clipped value.
INSTANTIATE_TEST_SUITE_P(Texts, ReadDecimalTest,
                         ::testing::Values(DecimalCase{"2", 2}, DecimalCase{"10", 10}, DecimalCase{" \t7", 7},
                                           DecimalCase{"50123\n", 50123}, DecimalCase{"12abc", 12},
                                           DecimalCase{"-3", -3}, DecimalCase{"+4", 4}, DecimalCase{"x", std::nullopt},
                                           DecimalCase{"", std::nullopt}, DecimalCase{"+-1", std::nullopt},
                                           DecimalCase{"99999999999999999999", std::nullopt}));

} // namespace
} // namespace zarorv::mobrel

/*
 * Checks yaml_scalar, which takes a tag and a text, against by_conversions applied to a YAML::Node
 * holding the same text. One test generates every short combination of the characters that matter
 * to numbers, a second lists texts at the limits of each kind, and a third fixes what the tag
 * changes. The first two compute the expected value instead of writing it down, so a failure shows
 * that the two readings disagree, not which of them is wrong.
 */
#include "core/value/yaml_scalar.hpp"
#include "tests/support/core/value/same_tree.hpp"
#include "tests/support/core/value/yaml_conversions.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace zar::core {
namespace {

// Builds the scalar node straight from the string, without parsing it as YAML. Blanks, line breaks
// and NULs thus reach the conversions unchanged, where YAML::Load would trim or interpret them.
value text_by_conversions(const std::string& text)
{
    return test_support::by_conversions(YAML::Node(text));
}

// Every text of up to four pieces from signs, digits, points, exponents, prefixes, blanks and
// letters: each reads as the conversions read it.
TEST(yaml_scalar, every_short_text_reads_as_the_conversions_read_it)
{
    // Each of the 18 pieces is one character. 7 and 8 sit on either side of the octal limit, so 07
    // and 08 are both tried. Four pieces are enough for forms such as 0x1f, -0x1 and 1e+7. In
    // total 1 + 18 + 324 + 5832 + 104976 = 111151 texts are compared, so each added piece makes
    // the test noticeably slower.
    const std::vector<std::string> pieces = {"0", "1", "7", "8", "9", "a",  "x", "X",  "e",
                                             "E", ".", "+", "-", " ", "\t", "f", "\n", "\v"};
    std::vector<std::string> texts = {""};
    int differences = 0;
    // At the start of each round, texts holds every string of exactly length characters, beginning
    // with the empty one. The round checks them all and builds the next length from them.
    for (int length = 0; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : texts) {
            // The counter rises only on a mismatch, because && skips the increment when the trees
            // agree. The first 19 mismatches are printed and later ones are just counted, which
            // keeps a broad breakage readable.
            if (!test_support::same_tree(yaml_scalar("?", text), text_by_conversions(text)) && ++differences < 20)
                ADD_FAILURE() << "'" << text << "'";
            // The last round must not extend its texts: that would build 18^5 = 1889568 strings
            // that no round checks.
            if (length < 4)
                for (const std::string& piece : pieces)
                    longer.push_back(text + piece);
        }
        texts = std::move(longer);
    }
    // Reports the full number of mismatches, including those past the 19 that were printed.
    EXPECT_EQ(differences, 0);
}

// The edges of each kind: 64-bit bounds in every base, overflow and underflow of a double, the
// real words and the flag words in each case.
TEST(yaml_scalar, edges_read_as_the_conversions_read_them)
{
    // Many entries are neighbours across a limit. 18446744073709551615 is 2^64 - 1 and the next
    // entry is one more; -9223372036854775808 is the lowest signed 64-bit number and
    // -9223372036854775809 is one below it. 1.7976931348623157e308 is the largest double, while
    // 1.7976931348623159e308 is too large to round back to it. 2.4703282292062327e-324 lies just
    // under half of the smallest double above zero and 2.4703282292062328e-324 just over, so
    // nearest rounding sends them different ways. The last two entries give their length
    // explicitly, since a NUL would otherwise end the text.
    const std::vector<std::string> texts = {"18446744073709551615",
                                            "18446744073709551616",
                                            "0xFFFFFFFFFFFFFFFF",
                                            "0x10000000000000000",
                                            "01777777777777777777777",
                                            "02000000000000000000000",
                                            "9223372036854775807",
                                            "-9223372036854775808",
                                            "-9223372036854775809",
                                            "-0x8000000000000000",
                                            "-0x8000000000000001",
                                            "+0x1f",
                                            "0x",
                                            "-0x",
                                            "00x1",
                                            "1e308",
                                            "1.7976931348623157e308",
                                            "1.7976931348623159e308",
                                            "1e309",
                                            "-1e309",
                                            "1e-320",
                                            "1e-400",
                                            "-1e-400",
                                            "2.4703282292062327e-324",
                                            "2.4703282292062328e-324",
                                            "4.9406564584124654e-324",
                                            "123456789012345678901234567890.5",
                                            "1e+5",
                                            "1E-5 ",
                                            "1e",
                                            "1e+",
                                            ".e1",
                                            "-.5",
                                            "+.5",
                                            "1.",
                                            "-0.0",
                                            ".inf",
                                            ".Inf",
                                            ".INF",
                                            "+.inf",
                                            "+.Inf",
                                            "+.INF",
                                            "-.inf",
                                            "-.Inf",
                                            "-.INF",
                                            ".nan",
                                            ".NaN",
                                            ".NAN",
                                            ".nAn",
                                            "inf",
                                            "nan",
                                            "y",
                                            "Y",
                                            "n",
                                            "N",
                                            "yes",
                                            "Yes",
                                            "YES",
                                            "yEs",
                                            "no",
                                            "No",
                                            "NO",
                                            "nO",
                                            "true",
                                            "True",
                                            "TRUE",
                                            "tRUE",
                                            "TrUe",
                                            "false",
                                            "FALSE",
                                            "on",
                                            "On",
                                            "ON",
                                            "oN",
                                            "off",
                                            "OFF",
                                            "Off",
                                            "oFF",
                                            "yes ",
                                            "\xc3\xa9",
                                            std::string("1\0", 2),
                                            std::string("\0", 1)};
    for (const std::string& text : texts)
        EXPECT_TRUE(test_support::same_tree(yaml_scalar("?", text), text_by_conversions(text))) << "'" << text << "'";
}

TEST(yaml_scalar, the_string_tag_keeps_the_text)
{
    // Under !str, texts that would otherwise read as a number, a flag, a null or a NaN stay
    // strings, and the empty text stays an empty string.
    for (const char* text : {"12", "true", "~", ".nan", ""})
        EXPECT_EQ(yaml_scalar("!str", text), value(text)) << text;
    // yaml-cpp gives quoted scalars the tag ! and plain ones the tag ?, so a quoted '12' still
    // reads as the number 12.
    EXPECT_EQ(yaml_scalar("!", "12"), value(std::uint64_t{12}));
    // This is the long form of !!str. Only the short !str keeps the text, so !!str 12 reads as a
    // number too.
    EXPECT_EQ(yaml_scalar("tag:yaml.org,2002:str", "12"), value(std::uint64_t{12}));
}

} // namespace
} // namespace zar::core

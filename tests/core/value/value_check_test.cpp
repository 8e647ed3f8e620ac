/*
 * Checks how a settings file is compared with, and fitted to, the tree of a device. YAML snippets
 * are turned into values and set against one small tree that stands for the expected shape.
 * first_mismatch names the first place that does not fit, shares_a_member and members_missing_from
 * look at names, and conform_kinds changes the file's values to the tree's kinds where nothing is
 * lost. Two tables hold most of the cases, and each entry becomes a test of its own.
 */
#include "core/value/value_check.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/support/core/value/yaml_conversions.hpp"

#include <cctype>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <yaml-cpp/yaml.h>

namespace zar::core {
namespace {

using test_support::from_text;
using test_support::list;
using test_support::object;
using test_support::s;
using test_support::u;

value step(std::uint64_t time_ms, std::uint64_t k)
{
    return object({{"time_ms", u(time_ms)}, {"k", u(k)}, {"l", u(k)}});
}

// A small device tree with every kind a settings tree holds.
value device_tree()
{
    // baud_rate is a text made of digits, which lets the cases tell a label from a number. The
    // list has two elements, the length that the list cases are measured against.
    return object({
        {"dwcan_1", object({{"baud_rate", value("500000")},
                            {"tdc", u(3)},
                            {"flags", object({{"disable_retransmission", value(false)}})}})},
        {"kline_1", object({{"init_table", list({step(50, 0), step(50, 1)})}, {"init_step_count", u(2)}})},
        {"iso15765_offset", s(-3)},
        {"ratio", value(0.5)},
    });
}

// A case's name with what gtest does not take in a name as "_".
std::string test_name(const char* name)
{
    // Distinct names must stay distinct after the replacement, as gtest needs unique ones: "-1 for
    // a bool" becomes "_1_for_a_bool" and differs from "1_for_a_bool" by its leading underscore
    // alone.
    std::string made;
    for (const char* c = name; *c != '\0'; ++c)
        made += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
    return made;
}

struct check_case {
    const char* name;
    const char* file;
    // Null when the file fits.
    const char* path;
    // Null together with the path.
    const char* reason;
};

// Paths join names with dots and give list positions in brackets, counted from 0; a mismatch at
// the top has an empty path. A file may leave members out or add unknown ones, but a list must
// have the tree's length. Whole reals such as 7.0 pass for integers, while 256.5 is told to be no
// whole number. A number may stand for a label, but a bool may not, and a bool takes only 0 and 1
// among the numbers.
const check_case check_cases[] = {
    {"object for a scalar", "dwcan_1: {tdc: {a: 1}}", "dwcan_1.tdc", "expected a scalar, found a mapping"},
    {"list for a scalar", "ratio: [1]", "ratio", "expected a scalar, found a list"},
    {"scalar for an object", "dwcan_1: 5", "dwcan_1", "expected a mapping"},
    {"list for an object", "dwcan_1: [1, 2]", "dwcan_1", "expected a mapping"},
    {"null for an object", "dwcan_1: ~", "dwcan_1", "expected a mapping"},
    {"scalar for a list", "kline_1: {init_table: 4}", "kline_1.init_table", "expected a list"},
    {"short list", "kline_1: {init_table: [{time_ms: 1, k: 0, l: 0}]}", "kline_1.init_table",
     "expected a list of 2 elements, found 1"},
    {"longer list", "kline_1: {init_table: [{time_ms: 1}, {time_ms: 2}, {time_ms: 3}]}", "kline_1.init_table",
     "expected a list of 2 elements, found 3"},
    {"wrong kind inside an element", "kline_1: {init_table: [{k: 0}, {k: high}]}", "kline_1.init_table[1].k",
     "expected an unsigned number, found 'high'"},
    {"-1 for an unsigned number", "dwcan_1: {tdc: -1}", "dwcan_1.tdc", "expected an unsigned number, found -1"},
    {"NaN for an unsigned number", "dwcan_1: {tdc: .nan}", "dwcan_1.tdc", "expected an unsigned number, found nan"},
    {"text for an unsigned number", "dwcan_1: {tdc: three}", "dwcan_1.tdc",
     "expected an unsigned number, found 'three'"},
    {"fraction for an unsigned number", "dwcan_1: {tdc: 256.5}", "dwcan_1.tdc", "expected a whole number, found 256.5"},
    {"negative fraction for an unsigned number", "dwcan_1: {tdc: -0.5}", "dwcan_1.tdc",
     "expected a whole number, found -0.5"},
    {"fraction for a signed number", "iso15765_offset: 2.7", "iso15765_offset", "expected a whole number, found 2.7"},
    {"true for an unsigned number", "dwcan_1: {tdc: true}", "dwcan_1.tdc", "expected an unsigned number, found true"},
    {"false for a signed number", "iso15765_offset: false", "iso15765_offset", "expected a signed number, found false"},
    {"binary digits for an unsigned number", "dwcan_1: {tdc: 0b101}", "dwcan_1.tdc",
     "expected an unsigned number, found '0b101'"},
    {"octal word for an unsigned number", "dwcan_1: {tdc: 0o17}", "dwcan_1.tdc",
     "expected an unsigned number, found '0o17'"},
    {"grouped digits for an unsigned number", "dwcan_1: {tdc: 1_000}", "dwcan_1.tdc",
     "expected an unsigned number, found '1_000'"},
    {"spaced text for a signed number", "iso15765_offset: '  5'", "iso15765_offset",
     "expected a signed number, found '  5'"},
    {"null for an unsigned number", "dwcan_1: {tdc: ~}", "dwcan_1.tdc", "expected an unsigned number, found null"},
    {"bool for a label", "dwcan_1: {baud_rate: true}", "dwcan_1.baud_rate", "expected a text, found true"},
    {"text for a bool", "dwcan_1: {flags: {disable_retransmission: maybe}}", "dwcan_1.flags.disable_retransmission",
     "expected a bool, found 'maybe'"},
    {"2 for a bool", "dwcan_1: {flags: {disable_retransmission: 2}}", "dwcan_1.flags.disable_retransmission",
     "expected a bool, found 2"},
    {"-1 for a bool", "dwcan_1: {flags: {disable_retransmission: -1}}", "dwcan_1.flags.disable_retransmission",
     "expected a bool, found -1"},
    {"fraction for a bool", "dwcan_1: {flags: {disable_retransmission: 0.5}}", "dwcan_1.flags.disable_retransmission",
     "expected a bool, found 0.5"},
    {"large real for a bool", "dwcan_1: {flags: {disable_retransmission: 1e30}}",
     "dwcan_1.flags.disable_retransmission", "expected a bool, found 1e+30"},
    {"NaN for a bool", "dwcan_1: {flags: {disable_retransmission: .nan}}", "dwcan_1.flags.disable_retransmission",
     "expected a bool, found nan"},
    {"text for a signed number", "iso15765_offset: minus", "iso15765_offset",
     "expected a signed number, found 'minus'"},
    {"NaN for a signed number", "iso15765_offset: .nan", "iso15765_offset", "expected a signed number, found nan"},
    {"bool for a real number", "ratio: true", "ratio", "expected a number, found true"},
    {"deep nesting stops at the tree's scalar", "ratio: {a: {b: {c: {d: {e: 1}}}}}", "ratio",
     "expected a scalar, found a mapping"},
    {"not a mapping at the top", "- dwcan_1\n- ratio", "", "expected a mapping"},
    {"scalar at the top", "dwcan_1", "", "expected a mapping"},
    {"keys the tree lacks", "other_model: {lanes: [1, 2, 3]}\ndwcan_1: {extra: {a: 1}}", nullptr, nullptr},
    {"tagged number for a label", "dwcan_1: {baud_rate: !str 1000000}", nullptr, nullptr},
    {"unquoted number for a label", "dwcan_1: {baud_rate: 500000}", nullptr, nullptr},
    {"quoted number for a label", "dwcan_1: {baud_rate: '250000'}", nullptr, nullptr},
    {"numeric kinds that differ",
     "dwcan_1: {tdc: 7.0, flags: {disable_retransmission: 1}}\niso15765_offset: 9\nratio: 2", nullptr, nullptr},
    {"0 for a bool", "dwcan_1: {flags: {disable_retransmission: 0}}", nullptr, nullptr},
    {"1 for a bool", "dwcan_1: {flags: {disable_retransmission: 1.0}}", nullptr, nullptr},
    {"flag word for a bool", "dwcan_1: {flags: {disable_retransmission: Yes}}", nullptr, nullptr},
    {"fraction for a real", "ratio: 0.25", nullptr, nullptr},
    {"whole real for a signed number", "iso15765_offset: -2.0", nullptr, nullptr},
    {"whole list of the same length", "kline_1: {init_table: [{time_ms: 1, k: 1, l: 1}, {time_ms: 2}]}", nullptr,
     nullptr},
    {"empty mapping", "{}", nullptr, nullptr},
};

class value_check_table : public testing::TestWithParam<check_case> {};

TEST_P(value_check_table, gives_the_first_mismatch_and_its_path)
{
    const check_case& c = GetParam();
    const value tree = device_tree();
    const std::optional<value_mismatch> found = first_mismatch(from_text(c.file), tree);
    if (c.path == nullptr) {
        // The streamed text is evaluated only if the check fails, so the empty optional is not
        // dereferenced when the file fits.
        EXPECT_FALSE(found.has_value()) << found->path << ": " << found->reason;
        return;
    }
    // Stops the test here if nothing was found, since the next lines dereference the result.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, c.path);
    EXPECT_EQ(found->reason, c.reason);
    EXPECT_EQ(tree, device_tree());
}

INSTANTIATE_TEST_SUITE_P(files, value_check_table, testing::ValuesIn(check_cases),
                         [](const testing::TestParamInfo<check_case>& info) { return test_name(info.param.name); });

// Wraps the number 1 in the given count of mappings, so nested(2) is {n: {n: 1}}.
value nested(std::size_t levels)
{
    value v = u(1);
    for (std::size_t i = 0; i < levels; ++i)
        v = object({{"n", std::move(v)}});
    return v;
}

TEST(value_check, stops_below_its_depth_limit_even_where_both_trees_go_deeper)
{
    // The same value serves as file and tree, so depth is the one thing that can be refused.
    const value deep = nested(value_check_depth_limit + 4);
    const std::optional<value_mismatch> found = first_mismatch(deep, deep);
    ASSERT_TRUE(found.has_value());
    std::string path = "n";
    // Counting from 1 up to and including the limit adds 16 names to the first, so the reported
    // path has 17: the first level past the limit.
    for (std::size_t i = 1; i <= value_check_depth_limit; ++i)
        path += ".n";
    EXPECT_EQ(found->path, path);
    EXPECT_EQ(found->reason, "nested deeper than 16 levels");
    // Exactly 16 levels still pass, which pins the boundary from the other side.
    EXPECT_FALSE(first_mismatch(nested(value_check_depth_limit), nested(value_check_depth_limit)).has_value());
}

TEST(value_check, a_file_shares_members_only_by_top_level_name)
{
    const value tree = device_tree();
    EXPECT_TRUE(shares_a_member(from_text("ratio: 1\nelse: 2"), tree));
    // tdc and baud_rate do occur in the tree, but inside dwcan_1, and a nested name does not count
    // at the top.
    EXPECT_FALSE(shares_a_member(from_text("dwcan_9: {tdc: 1}\nbaud_rate: x"), tree));
    EXPECT_FALSE(shares_a_member(from_text("{}"), tree));
    // A list has elements and no member names, even if an element reads "ratio".
    EXPECT_FALSE(shares_a_member(from_text("[ratio]"), tree));
}

TEST(value_check, members_the_tree_lacks_are_named_by_their_paths)
{
    const value tree = device_tree();
    // The paths come in name order and not in file order: dwcan_9 stands before dwcan_1 in the
    // file and after it in the result. An unknown mapping is named once, without the members
    // inside it.
    EXPECT_EQ(members_missing_from(from_text("ratio: 1\ndwcan_9: {tdc: 1}\ndwcan_1: {tdc: 2, fd_mode: x, flags: "
                                             "{can_clk: 1}}\nkline_1: {init_step_c: 3}"),
                                   tree),
              (std::vector<std::string>{"dwcan_1.fd_mode", "dwcan_1.flags.can_clk", "dwcan_9", "kline_1.init_step_c"}));
    EXPECT_TRUE(members_missing_from(from_text("dwcan_1: {tdc: 1}"), tree).empty());
    EXPECT_TRUE(members_missing_from(from_text("[ratio]"), tree).empty());
}

// The member is a top-level name, and the expected value is everything beneath it, so a nested
// case spells out the whole mapping.
struct conform_case {
    const char* name;
    const char* file;
    // The file's member afterwards.
    const char* member;
    value expected;
};

// A value changes kind only if it keeps its meaning: -2.0 becomes -2, but -2.5 stays a real. 2^63
// is one more than a signed 64-bit number holds, so it stays unsigned. For a bool, 1 becomes true
// and 2 stays. What stays unsuitable, such as 7.9 or -1 for tdc, is left for first_mismatch to
// name.
const conform_case conform_cases[] = {
    {"non-negative number for a signed one", "iso15765_offset: 9", "iso15765_offset", s(9)},
    {"whole real for a signed number", "iso15765_offset: -2.0", "iso15765_offset", s(-2)},
    {"whole real for an unsigned number", "dwcan_1: {tdc: 7e0}", "dwcan_1", object({{"tdc", u(7)}})},
    {"fraction for a signed number stays", "iso15765_offset: -2.5", "iso15765_offset", value(-2.5)},
    {"fraction for an unsigned number stays", "dwcan_1: {tdc: 7.9}", "dwcan_1", object({{"tdc", value(7.9)}})},
    {"signed zero for an unsigned number", "dwcan_1: {tdc: -0}", "dwcan_1", object({{"tdc", u(0)}})},
    {"bool for an unsigned number stays", "dwcan_1: {tdc: true}", "dwcan_1", object({{"tdc", value(true)}})},
    {"1 for a bool", "dwcan_1: {flags: {disable_retransmission: 1}}", "dwcan_1",
     object({{"flags", object({{"disable_retransmission", value(true)}})}})},
    {"other number for a bool stays", "dwcan_1: {flags: {disable_retransmission: 2}}", "dwcan_1",
     object({{"flags", object({{"disable_retransmission", u(2)}})}})},
    {"number for a real", "ratio: 2", "ratio", value(2.0)},
    {"numbers inside list elements", "kline_1: {init_table: [{k: 1.0}, {time_ms: 2.0}]}", "kline_1",
     object({{"init_table", list({object({{"k", u(1)}}), object({{"time_ms", u(2)}})})}})},
    {"negative number for an unsigned one stays", "dwcan_1: {tdc: -1}", "dwcan_1", object({{"tdc", s(-1)}})},
    {"tagged number for a label stays a text", "dwcan_1: {baud_rate: !str 250000}", "dwcan_1",
     object({{"baud_rate", value("250000")}})},
    {"unquoted number for a label becomes its text", "dwcan_1: {baud_rate: 250000}", "dwcan_1",
     object({{"baud_rate", value("250000")}})},
    {"quoted number for a label becomes its text", "dwcan_1: {baud_rate: '83333'}", "dwcan_1",
     object({{"baud_rate", value("83333")}})},
    {"negative number for a label becomes its text", "dwcan_1: {baud_rate: -1}", "dwcan_1",
     object({{"baud_rate", value("-1")}})},
    {"member the tree lacks stays", "lanes: -4", "lanes", s(-4)},
    {"number past a signed one stays", "iso15765_offset: 18446744073709551615", "iso15765_offset",
     u(18446744073709551615u)},
    {"2^63 for a signed number stays", "iso15765_offset: 9223372036854775808", "iso15765_offset",
     u(9223372036854775808u)},
    {"real past a signed number stays", "iso15765_offset: -1e30", "iso15765_offset", value(-1e30)},
    {"infinity for a signed number stays", "iso15765_offset: .inf", "iso15765_offset",
     value(std::numeric_limits<double>::infinity())},
    {"real past an unsigned number stays", "dwcan_1: {tdc: 1e30}", "dwcan_1", object({{"tdc", value(1e30)}})},
};

class conform_table : public testing::TestWithParam<conform_case> {};

TEST_P(conform_table, gives_the_file_the_trees_kinds)
{
    const conform_case& c = GetParam();
    // Not const, as conform_kinds changes the file's value in place and the check then reads it
    // back.
    value file = from_text(c.file);
    conform_kinds(file, device_tree());
    EXPECT_EQ(file.at(c.member), c.expected);
}

INSTANTIATE_TEST_SUITE_P(files, conform_table, testing::ValuesIn(conform_cases),
                         [](const testing::TestParamInfo<conform_case>& info) { return test_name(info.param.name); });

} // namespace
} // namespace zar::core

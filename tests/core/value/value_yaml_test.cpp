/*
 * Checks both directions between value and YAML: which kind an imported scalar gets, what text an
 * export gives, and which kinds survive a trip through both. Values under test are mostly wrapped
 * as a member named m, emitted with emit and read back with from_text. NaN and null need help
 * along the way, from same and null_value. The last tests cover the limits of the import, with
 * cycles, deep nesting and oversized lists that have to be refused and inputs that still have to
 * pass.
 */
#include "core/value/value_yaml.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/support/core/value/edge_numbers.hpp"
#include "tests/support/core/value/hostile_yaml.hpp"
#include "tests/support/core/value/yaml_conversions.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using test_support::alias_expansion;
using test_support::from_text;
using test_support::nan;
using test_support::object_of;
using test_support::repeated_text;

// The text the settings export writes: the node through the default emitter.
std::string emit(const value& v)
{
    std::ostringstream out;
    out << v.to_yaml();
    return out.str();
}

// Goes through the import because a null is not a default value: it has content, so has_value is
// true, and it equals another null.
value null_value()
{
    return from_text("~");
}

// Equal, or both NaN f64 values.
bool same(const value& a, const value& b)
{
    // Covers NaN at the top level only; a NaN inside an array or object still makes == false.
    if (a.is_f64() && b.is_f64() && std::isnan(a.get_f64()))
        return std::isnan(b.get_f64());
    return a == b;
}

std::string describe(const value& v)
{
    if (!v.has_value())
        return "empty";
    if (v.is_integer())
        return "integer " + std::to_string(v.get_integer());
    if (v.is_unsigned())
        return "unsigned " + std::to_string(v.get_unsigned());
    // std::to_string writes six decimals, so two f64 values that differ only beyond them look
    // alike in a failure message.
    if (v.is_f64())
        return "f64 " + std::to_string(v.get_f64());
    if (v.is_bool())
        return v.get_bool() ? "bool true" : "bool false";
    if (v.is_string())
        return "string '" + v.get_string() + "'";
    return v.is_object() || v.is_array() ? "container" : "null";
}

TEST(value_yaml, number_test)
{
    // The whole text has to be used up: "1e" and "5V" fail, and so does a trailing blank, though a
    // leading one passes. The entry with a zero byte is given its length, since a plain literal
    // would end before that byte. For the export the answer decides whether a string needs a tag
    // to stay a string.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"42", true},
        {"-7", true},
        {"+5", true},
        {"1e3", true},
        {"0x10", true},
        {"inf", true},
        {"NaN", true},
        {" 12", true},
        {"2.5", true},
        {"010", true},
        {"12 ", false},
        {"5V", false},
        {"10Mbps", false},
        {".inf", false},
        {"true", false},
        {"", false},
        {"-", false},
        {"1e", false},
        {std::string("1\0", 2), false},
        // Out of range for both parsers: still a number as far as yaml-cpp is concerned.
        {"99999999999999999999", true},
        {"1e999", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(looks_like_number(text), expected) << "'" << text << "'";
}

TEST(value_yaml, null_values_compare_equal_but_not_to_empty)
{
    EXPECT_TRUE(null_value() == null_value());
    EXPECT_FALSE(null_value() == value());
    const value copy = null_value();
    // Starts as a string so that the copy has to replace it. A copied null overwrites the target,
    // whereas a copied empty value would leave "x" in place.
    value target("x");
    target = copy;
    EXPECT_TRUE(target == null_value());
    EXPECT_TRUE(target.has_value());
    EXPECT_FALSE(target.is_string() || target.is_object() || target.is_integer() || target.is_bool());
}

TEST(value_yaml, export_then_import_gives_these_kinds)
{
    struct round_trip_case {
        const char* name;
        value exported;
        value imported;
    };
    // The kind after a trip follows from the written text and not from the original: integer 5 and
    // f64 5.0 both come back as unsigned 5, and -0.0 as integer 0. 1e20 is too large for uint64
    // and stays an f64.
    const std::vector<round_trip_case> cases = {
        {"integer 5", value(5), value(std::uint64_t{5})},
        {"integer -5", value(-5), value(-5)},
        {"integer min", value(std::numeric_limits<std::int64_t>::min()),
         value(std::numeric_limits<std::int64_t>::min())},
        {"unsigned max", value(UINT64_MAX), value(UINT64_MAX)},
        {"f64 5.0", value(5.0), value(std::uint64_t{5})},
        {"f64 -0.0", value(-0.0), value(0)},
        {"f64 2.5", value(2.5), value(2.5)},
        {"f64 0.1", value(0.1), value(0.1)},
        {"f64 1e20", value(1e20), value(1e20)},
        {"f64 -inf", value(-std::numeric_limits<double>::infinity()), value(-std::numeric_limits<double>::infinity())},
        {"f64 nan", value(nan), value(nan)},
        {"bool false", value(false), value(false)},
        {"bool true", value(true), value(true)},
        {"null", null_value(), null_value()},
        {"string 500000", value("500000"), value("500000")},
        {"string 0x10", value("0x10"), value("0x10")},
        {"string 10Mbps", value("10Mbps"), value("10Mbps")},
        {"string ~", value("~"), value("~")},
        {"string null", value("null"), value("null")},
        {"empty string", value(""), value("")},
        {"string with a colon", value("a: b"), value("a: b")},
        {"multi-line string", value("line 1\nline 2"), value("line 1\nline 2")},
        // Texts the number test rejects but yaml-cpp reads as something else do not keep their kind.
        {"string true", value("true"), value(true)},
        {"string .inf", value(".inf"), value(std::numeric_limits<double>::infinity())},
        {"string 12 and a space", value("12 "), value(std::uint64_t{12})},
    };
    for (const auto& c : cases) {
        const value member = object_of({{"m", c.exported}});
        const value back = from_text(emit(member));
        // Stops the test if the document did not come back as an object, because at would throw on
        // another kind.
        ASSERT_TRUE(back.is_object()) << c.name;
        EXPECT_TRUE(same(back.at("m"), c.imported)) << c.name << ": " << describe(back.at("m"));
    }
}

TEST(value_yaml, numeric_strings_are_tagged_and_others_are_not)
{
    // yaml-cpp 0.7 writes every tag in its verbatim form; both forms read back as "!str".
    EXPECT_EQ(emit(object_of({{"baud_rate", value("500000")}})), "baud_rate: !<!str> 500000");
    EXPECT_EQ(emit(object_of({{"speed", value("10Mbps")}})), "speed: 10Mbps");
    // The members are given as n, f, x and come out sorted by key.
    EXPECT_EQ(emit(object_of({{"n", null_value()}, {"f", value(2.5)}, {"x", value(nan)}})), "f: 2.5\nn: ~\nx: .nan");
}

TEST(value_yaml, empty_members_and_elements_are_written_as_null)
{
    value list;
    list = value::array_type{value(1), value()};
    // YAML has no form for an empty value, so one trip turns it into null, for which has_value is
    // true.
    const value tree = object_of({{"a", value()}, {"l", std::move(list)}});
    const value back = from_text(emit(tree));
    EXPECT_TRUE(back.at("a") == null_value());
    EXPECT_TRUE(back.at("l").get_array()[1] == null_value());
    EXPECT_TRUE(back.at("l").get_array()[0] == value(std::uint64_t{1}));
}

TEST(value_yaml, import_reads_scalars_with_yaml_cpp_rules)
{
    struct import_case {
        const char* text;
        value expected;
    };
    // Quotes do not protect a number: '12' and "12" both import as unsigned 12, and !!str does not
    // help either; only the tag !str keeps the text. A leading zero means octal, so 010 is 8,
    // while 08 is no octal number and falls back to f64 8.0. Integers too large or too small for
    // 64 bits become f64 as well, and 1e999, which is too large for a double, stays a string.
    const std::vector<import_case> cases = {
        {"12", value(std::uint64_t{12})},
        {"'12'", value(std::uint64_t{12})},
        {"\"12\"", value(std::uint64_t{12})},
        {"!str 12", value("12")},
        {"!<!str> 12", value("12")},
        {"!!str 12", value(std::uint64_t{12})},
        {"-12", value(-12)},
        {"-0", value(0)},
        {"+12", value(std::uint64_t{12})},
        {"0x10", value(std::uint64_t{16})},
        {"010", value(std::uint64_t{8})},
        {"08", value(8.0)},
        {"1e3", value(1000.0)},
        {"2.5", value(2.5)},
        {"18446744073709551615", value(UINT64_MAX)},
        {"18446744073709551616", value(18446744073709551616.0)},
        {"-9223372036854775809", value(-9223372036854775809.0)},
        {".nan", value(nan)},
        {".inf", value(std::numeric_limits<double>::infinity())},
        {"-.inf", value(-std::numeric_limits<double>::infinity())},
        {"Yes", value(true)},
        {"yes", value(true)},
        {"on", value(true)},
        {"FALSE", value(false)},
        {"off", value(false)},
        {"tRUE", value("tRUE")},
        {"\" 12\"", value(" 12")},
        {"1e999", value("1e999")},
        {"10Mbps", value("10Mbps")},
        {"''", value("")},
        {"~", null_value()},
        {"null", null_value()},
        {"", null_value()},
    };
    for (const auto& c : cases) {
        const value v = from_text(std::string("m: ") + c.text);
        ASSERT_TRUE(v.is_object()) << c.text;
        EXPECT_TRUE(same(v.at("m"), c.expected)) << "'" << c.text << "' gave " << describe(v.at("m"));
    }
}

TEST(value_yaml, import_of_keys_and_structure)
{
    // The key ~ arrives under the name "null". dup occurs twice and the later entry wins, so five
    // entries in the text give four members.
    const value v = from_text("~: 1\nlist: [a, [2], {k: v}]\nnested:\n  inner: x\ndup: 1\ndup: text\n");
    EXPECT_EQ(v.at("null"), value(std::uint64_t{1}));
    const auto& list = v.at("list").get_array();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], value("a"));
    EXPECT_EQ(list[1].get_array().at(0), value(std::uint64_t{2}));
    EXPECT_EQ(list[2].at("k"), value("v"));
    EXPECT_EQ(v.at("nested").at("inner"), value("x"));
    EXPECT_EQ(v.at("dup"), value("text"));
    EXPECT_EQ(v.get_object().size(), 4u);
}

TEST(value_yaml, a_sequence_as_key_throws_a_yaml_exception_after_earlier_members)
{
    value v;
    // A list cannot be turned into a member name. The import throws when it reaches that key and
    // keeps what it had read so far, so v holds "a" afterwards and callers cannot count on the old
    // content.
    EXPECT_THROW(v.from_yaml(YAML::Load("a: 1\n? [x, y]\n: 2\n")), YAML::Exception);
    ASSERT_TRUE(v.is_object());
    EXPECT_EQ(v.at("a"), value(std::uint64_t{1}));
}

TEST(value_yaml, import_replaces_previous_content)
{
    value v = object_of({{"old", value(1)}});
    v.from_yaml(YAML::Load("new: 2"));
    EXPECT_FALSE(v.contains("old"));
    v.from_yaml(YAML::Load("5"));
    EXPECT_EQ(v, value(std::uint64_t{5}));
    v = object_of({{"old", value(1)}});
    // Looking up a name in a blank node gives an undefined node. It imports as an empty value, in
    // contrast to ~, which imports as null.
    v.from_yaml(YAML::Node().operator[]("missing"));
    EXPECT_FALSE(v.has_value());
    v = object_of({{"old", value(1)}});
    v.from_yaml(YAML::Load("[1]"));
    EXPECT_TRUE(v.is_array());
}

TEST(value_yaml, export_writes_keys_bytewise_and_round_trips_a_tree)
{
    const value back = from_text("b: 1\nB: 2\naa: 3\na: 4\n");
    EXPECT_EQ(emit(back), "B: 2\na: 4\naa: 3\nb: 1");

    value list;
    list = value::array_type{value("x"), value(std::uint64_t{2}), null_value()};
    const value tree = object_of({
        {"dwcan_1", object_of({{"baud_rate", value("500000")}, {"enabled", value(true)}})},
        {"list", std::move(list)},
        {"name", value("TOVEN 2")},
    });
    // Plain == works because each value here survives the trip unchanged. The 2 is built as
    // unsigned for that reason: a signed 2 would come back unsigned and compare unequal.
    EXPECT_EQ(from_text(emit(tree)), tree);

    // Each of these keys reads as something other than a string, or as nothing, when written bare.
    // Only the names are compared, since the signed numbers come back as unsigned.
    const value odd_keys = object_of({{"~", value(1)}, {"", value(2)}, {"null", value(3)}, {"12", value(4)}});
    const value odd_back = from_text(emit(odd_keys));
    for (const auto& [key, member] : odd_keys.get_object())
        EXPECT_TRUE(odd_back.contains(key)) << "'" << key << "'";
    EXPECT_EQ(emit(tree),
              "dwcan_1:\n  baud_rate: !<!str> 500000\n  enabled: true\nlist:\n  - x\n  - 2\n  - ~\nname: TOVEN 2");
}

// The import loads and converts; each of these must end in a YAML::Exception with a message.
TEST(value_yaml, hostile_texts_are_refused_with_a_yaml_exception)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"cycle in a list", "a: &a [*a]"},
        {"cycle in a map", "a: &a {b: *a}"},
        {"cycle two levels down", "a: &a {b: [1, {c: *a}]}"},
        {"nine-level alias expansion", alias_expansion()},
        {"100000-deep nesting", repeated_text("[", 100000) + repeated_text("]", 100000)},
        {"deep nesting within the parser's own bound", repeated_text("[", 200) + repeated_text("]", 200)},
        // yaml-cpp itself spends most of a minute loading a 10 MB list; past the budget the
        // conversion stops whatever the size.
        {"flat list past the node budget", "[" + repeated_text("x,", yaml_node_limit) + "x]"},
    };
    for (const auto& c : cases) {
        try {
            value v;
            // Loading is inside the try as well, since a text may be refused by the parser or by
            // the conversion; both have to end in a YAML::Exception.
            v.from_yaml(YAML::Load(c.text));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const YAML::Exception& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << c.name;
        }
    }
}

TEST(value_yaml, shared_aliases_within_the_bounds_still_import)
{
    // An anchor used several times is no cycle and has to import in full at each place.
    const value v = from_text("base: &b {rate: 500000}\ncan1: *b\ncan2: *b\n");
    EXPECT_EQ(v.at("can1").at("rate"), value(std::uint64_t{500000}));
    EXPECT_EQ(v.at("can2"), v.at("base"));

    // Nesting of exactly yaml_depth_limit lists is still accepted, so the bound is inclusive.
    const value deep = from_text(repeated_text("[", yaml_depth_limit) + repeated_text("]", yaml_depth_limit));
    EXPECT_TRUE(deep.is_array());
}

TEST(value_yaml, empty_value_gives_a_node_without_content)
{
    const YAML::Node node = value().to_yaml();
    // The node is null and not undefined, for which IsNull would answer false.
    EXPECT_TRUE(node.IsNull());
}

} // namespace
} // namespace zar::core

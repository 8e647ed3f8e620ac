/*
 * Holds to_yaml_text to the exact bytes that yaml-cpp writes for the node tree of the same value.
 * The expected text is produced afresh for each value, so no YAML output is spelled out here.
 * Strings are tried in each position where quoting may differ, then come numbers and other
 * scalars, nested containers, and keys around the length limit.
 */
#include "core/value/value_yaml.hpp"
#include "core/value/yaml_text.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using test_support::object_of;

// The text the emitter writes for the node tree: what the direct writer must match byte for byte.
std::string emitted(const value& v)
{
    std::ostringstream out;
    // Streaming a node uses a yaml-cpp emitter with default settings, so those defaults decide the
    // indentation, quoting and number format to be matched.
    out << v.to_yaml();
    return out.str();
}

value list_of(value::array_type elements)
{
    value list;
    list = std::move(elements);
    return list;
}

// The label identifies the case when the two texts alone would not, for instance when they contain
// control characters.
void expect_same_text(const value& v, const std::string& what)
{
    EXPECT_EQ(to_yaml_text(v), emitted(v)) << what;
}

// Every string as a value, as a key, inside a list and as a whole document.
void expect_same_text_for_string(const std::string& s)
{
    const std::string what = "string '" + s + "'";
    expect_same_text(value(std::string(s)), what);
    // One object tests the string as a key and as a member's value. If s is itself "v" the two
    // keys coincide, which does no harm because both writers receive the same finished object.
    expect_same_text(object_of({{s, value(1)}, {"v", value(std::string(s))}}), what);
    expect_same_text(list_of({value(std::string(s)), value(2)}), what);
}

TEST(yaml_text, every_character_first_inside_and_last_is_written_as_the_emitter_does)
{
    // Covers every byte except NUL. From 128 up, a lone byte is not valid UTF-8, so the writers
    // must also agree on malformed text. The counter is an int because an unsigned char could not
    // reach 256 and the loop would never end.
    for (int c = 1; c < 256; ++c) {
        const std::string ch(1, static_cast<char>(c));
        // The neighbours matter because some characters are special only next to a blank. For ':'
        // the shapes include "a:b" and "a: b", and only the second looks like a key with a value.
        // For '#' they include "a#b" and "a #b", where the second would start a comment.
        for (const std::string& s : {ch, ch + "a", "a" + ch, "a" + ch + "b", "a" + ch + " b", "a " + ch + "b", ch + ch})
            expect_same_text_for_string(s);
    }
}

TEST(yaml_text, words_numbers_and_settings_texts_are_written_as_the_emitter_does)
{
    // Each entry is also used as a key. The last one, with 1024 characters, is the longest that
    // YAML allows for a simple key; the test with 1025 characters covers the other side.
    const std::vector<std::string> texts = {
        "",
        " ",
        "~",
        "null",
        "Null",
        "NULL",
        "nULL",
        "true",
        "false",
        "True",
        "yes",
        "no",
        "on",
        "off",
        "y",
        "n",
        "Y",
        "N",
        "12",
        "-12",
        "+12",
        "0x10",
        "010",
        "1e3",
        "2.5",
        ".5",
        "-.inf",
        ".nan",
        ".inf",
        " 12",
        "12 ",
        "N/A",
        "Normal Mode",
        "500000",
        "10Mbps",
        "192.168.1.10",
        "02:00:5A:01:02:03",
        "a: b",
        "a:b",
        "a :b",
        "a #b",
        "a#b",
        "- a",
        "-a",
        "? a",
        "?a",
        ": a",
        "line\nfeed",
        "tab\there",
        "quote's",
        "say \"hi\"",
        "caf\xc3\xa9",
        "\xff\xfe",
        "(500 kbit/s)",
        "CAN FD (2 Mbit/s)",
        "x,y",
        "[a]",
        "{a}",
        "a]",
        "a}",
        "a,",
        "@x",
        "`x",
        "%x",
        "&x",
        "*x",
        "!x",
        "|x",
        ">x",
        "'x",
        "\"x",
        "#x",
        "a\r",
        std::string(1024, 'k'),
    };
    for (const auto& s : texts)
        expect_same_text_for_string(s);
}

TEST(yaml_text, numbers_flags_and_nothing_are_written_as_the_emitter_does)
{
    const std::vector<value> scalars = {
        value(0),
        value(-1),
        value(std::numeric_limits<std::int64_t>::min()),
        value(std::numeric_limits<std::int64_t>::max()),
        value(std::uint64_t{0}),
        value(std::numeric_limits<std::uint64_t>::max()),
        value(0.1),
        value(-0.25),
        value(2.5),
        value(1e300),
        value(-0.0),
        value(5e-324),
        value(1.0 / 3),
        value(123456789012345678.0),
        value(1e16),
        value(1e17),
        value(std::numeric_limits<double>::infinity()),
        value(-std::numeric_limits<double>::infinity()),
        value(std::numeric_limits<double>::quiet_NaN()),
        value(true),
        value(false),
        value(),
        value::object_type{},
    };
    // Each scalar is written as a whole document, as a member and as a list element, since its
    // surroundings decide what precedes it on the line.
    for (const auto& s : scalars) {
        expect_same_text(s, "scalar");
        expect_same_text(object_of({{"k", s}}), "member");
        expect_same_text(list_of({s}), "element");
    }
    // This null comes from importing ~, while the table above holds a default-built value(), so
    // the writers are compared on both.
    value null_value;
    null_value.from_yaml(YAML::Load("~"));
    expect_same_text(object_of({{"n", null_value}}), "null");
    expect_same_text(list_of({}), "empty list");
}

TEST(yaml_text, nested_objects_and_lists_are_laid_out_as_the_emitter_does)
{
    const value record = object_of({{"b", value(1)}, {"a", value("x")}});
    // Empty containers appear beside filled ones, and "mixed" switches between scalars, an object
    // and a list, so the writer must return to the right indentation after each nested child.
    const value tree = object_of({
        {"empty_list", list_of({})},
        {"empty_object", value(value::object_type{})},
        {"lists", list_of({list_of({value(1), value(2)}), list_of({}), list_of({list_of({value(3)})})})},
        {"records", list_of({record, value(value::object_type{}), object_of({{"inner", record}})})},
        {"nested", object_of({{"deeper", object_of({{"deepest", list_of({record, record})}})}})},
        {"mixed", list_of({value(1), record, list_of({record}), value("500000"), value()})},
    });
    expect_same_text(tree, "tree");
    // The same tree as a list element shifts every line deeper, and the second copy checks the
    // layout that follows the end of a large element.
    expect_same_text(list_of({tree, tree}), "list of trees");
}

TEST(yaml_text, a_key_past_the_simple_key_length_is_written_as_the_emitter_does)
{
    // 1025 characters is one more than a simple key may have. The second check gives a value that
    // length, where the key limit does not apply.
    expect_same_text(object_of({{std::string(1025, 'k'), value(1)}, {"a", value(2)}}), "long key");
    expect_same_text(object_of({{"a", value(std::string(1025, 'v'))}}), "long value");
}

} // namespace
} // namespace zar::core

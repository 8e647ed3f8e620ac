/*
 * Imports each YAML text twice, once with from_yaml_text on the raw text and once with from_yaml
 * on the tree that YAML::Load builds, and demands the same outcome from both. An outcome covers
 * failure as well as success: the target after the import, plus the type and text of the YAML
 * exception if one was thrown. Every compared import starts from a target that already holds a
 * member, so what a refused import leaves behind is compared too. A second table pins the exact
 * wording and position of four refusals, and the golden layout files go through the same
 * comparison.
 */
#include "core/value/value_yaml.hpp"
#include "tests/support/core/value/hostile_yaml.hpp"
#include "tests/support/core/value/same_tree.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace zar::core {
namespace {

using test_support::alias_expansion;
using test_support::repeated_text;

// What an import leaves behind: the target, and the refusal's type and text when there is one.
struct outcome {
    value target;
    // Empty when the import returned normally, so comparing two outcomes also catches one path
    // accepting a text that the other refuses.
    std::optional<std::string> refusal;
    // The name from typeid differs between compilers, so it is only compared with another name
    // from the same run, not with a literal.
    std::string refusal_type;
};

// Starting from {old: 1} makes a refused import visible: if one path cleared or half filled the
// target before throwing and the other did not, the trees would differ.
value prefilled()
{
    value::object_type members;
    members["old"] = value(1);
    return value(std::move(members));
}

// Only YAML::Exception and types derived from it count as a refusal. Anything else leaves the
// helper and ends the running test, so the cases after it are not tried.
template <class Import>
outcome import_with(Import import)
{
    outcome result{prefilled(), std::nullopt, {}};
    try {
        import(result.target);
    } catch (const YAML::Exception& e) {
        result.refusal = e.what();
        // The exception is caught by reference, so typeid gives the class that was actually
        // thrown. Catching by value would slice it to YAML::Exception and hide a difference in
        // type.
        result.refusal_type = typeid(e).name();
    }
    return result;
}

outcome through_events(const std::string& text)
{
    return import_with([&](value& target) { target.from_yaml_text(text); });
}

outcome through_nodes(const std::string& text)
{
    // YAML::Load runs inside the callable, and so inside the try block of import_with. A syntax
    // error is therefore recorded as a refusal just like an error raised by from_yaml.
    return import_with([&](value& target) { target.from_yaml(YAML::Load(text)); });
}

void expect_same_import(const std::string& name, const std::string& text)
{
    const outcome events = through_events(text);
    const outcome nodes = through_nodes(text);
    EXPECT_EQ(events.refusal, nodes.refusal) << name;
    EXPECT_EQ(events.refusal_type, nodes.refusal_type) << name;
    // The targets are compared after a refusal as well, so both paths must leave the same content
    // when they throw.
    EXPECT_TRUE(test_support::same_tree(events.target, nodes.target)) << name;
}

TEST(yaml_events, reads_every_text_as_the_node_walk_does)
{
    // Several cases are sized by the limits. The flat list has yaml_node_limit + 1 elements. In
    // the replay case the anchored list has 1000 elements and is aliased 100 times, so the aliases
    // alone stand for 100 * 1000 = 100000 elements, and the budget runs out while an alias is
    // being expanded.
    const struct {
        const char* name;
        // A std::string and not a char pointer, because one text contains a NUL: its explicit
        // length of 9 keeps 4 + 1 + 4 characters, where a pointer would end after "a: 1".
        std::string text;
    } cases[] = {
        {"empty text", ""},
        {"only a comment", "# nothing\n"},
        {"empty document", "---\n"},
        {"root scalar", "5"},
        {"root null", "~"},
        {"root list", "[1, -2, 2.5, x]"},
        {"scalar kinds",
         "a: 12\nb: '12'\nc: !str 12\nd: !<!str> 12\ne: !!str 12\nf: -0\ng: 0x10\nh: 010\ni: 08\nj: 1e3\n"
         "k: 18446744073709551616\nl: -9223372036854775809\nm: .nan\nn: -.inf\no: Yes\np: tRUE\nq: \" 12\"\n"
         "r: 1e999\ns: 10Mbps\nt: ''\nu: null\nv:\nw: 12 \nx: '12 '\ny: !str\nz: !str ~\n"},
        {"structure", "~: 1\nlist: [a, [2], {k: v}]\nnested:\n  inner: x\ndup: 1\ndup: text\n"},
        {"duplicate containers", "a: [1]\na: 2\nb: {x: 1}\nb: {y: 2}\nc: 1\nc: [3]\n"},
        {"block scalars", "a: |\n  line 1\n  line 2\nb: >\n  folded\n  text\n"},
        {"list of maps", "- {a: 1, b: [2, 3]}\n- ~\n-\n- - nested\n  - list\n"},
        {"non-ASCII text", "\xef\xbb\xbf"
                           "a: \xc3\xa9t\xc3\xa9\n\xc3\xa9: 2\n"},
        {"a NUL in the text", std::string("a: 1\0b: 2", 9)},
        {"unsorted keys", "b: 1\nB: 2\naa: 3\na: 4\n"},
        {"shared aliases", "base: &b {rate: 500000}\ncan1: *b\ncan2: *b\n"},
        {"anchors inside anchors", "a: &a {b: &b [1, 2]}\nc: *a\nd: *b\ne: [*a, *b]\n"},
        {"aliases inside an anchor", "x: &x 1\ny: &y [*x, *x]\nz: [*y, *y]\n"},
        {"an anchor named again", "a: &x 1\nb: &x [2]\nc: *x\n"},
        {"anchored and aliased keys", "? &k key\n: 1\nother: *k\n*k : 2\n"},
        {"an alias to a null as key and value", "a: &n ~\nb: *n\n*n : 3\n"},
        {"tagged containers", "a: !str [1]\nb: !str {c: 2}\n"},
        {"a list as key", "a: 1\n? [x, y]\n: 2\n"},
        {"a map as key inside a list", "[1, {a: 1, {x: 1}: 2}, 3]"},
        {"an alias to a list as key", "a: &m [x]\n? *m\n: 2\n"},
        {"cycle in a list", "a: &a [*a]"},
        {"cycle in a map", "a: &a {b: *a}"},
        {"cycle two levels down", "a: &a {b: [1, {c: *a}]}"},
        {"cycle in an element of a member's list", "{a: [1, 2, {b: [3, &c {d: *c}]}], e: 4}"},
        {"cycle over a member already read", "a: 1\na: &c [*c]\nb: 2\n"},
        {"cycle within a list element", "- [1, 2]\n- &a [3, {x: *a}]\n- 4\n"},
        {"nine-level alias expansion", alias_expansion()},
        {"budget spent inside a replay",
         "a: &a [" + repeated_text("x, ", 999) + "x]\nb: [" + repeated_text("*a, ", 99) + "*a]\n"},
        {"flat list past the node budget", "[" + repeated_text("x,", yaml_node_limit) + "x]"},
        {"deep nesting within the parser's own bound", repeated_text("[", 200) + repeated_text("]", 200)},
        {"nesting at the depth limit", repeated_text("[", yaml_depth_limit) + repeated_text("]", yaml_depth_limit)},
        {"deep maps in a list", "[" + repeated_text("{a: ", 70) + "1" + repeated_text("}", 70) + "]"},
        {"100000-deep nesting", repeated_text("[", 100000) + repeated_text("]", 100000)},
        {"an undefined alias", "a: *nope\n"},
        {"a syntax error after a refusal", "a: &a [*a]\nb: [\n"},
        {"a syntax error", "a: [1, 2\nb: 3\n"},
        {"two documents", "a: 1\n---\nb: 2\n"},
        {"a broken second document", "a: 1\n---\n[\n"},
    };
    for (const auto& c : cases)
        expect_same_import(c.name, c.text);
}

// The refusals' texts, with the node's line and column, as the import has always given them.
TEST(yaml_events, refusals_name_the_node_and_the_bound)
{
    // Lines and columns count from 1. In the cycle, column 4 is the anchor of the containing node,
    // not the alias at column 11. With 70 brackets, column 65 is the first one past 64 levels. In
    // the flat list, element n stands at column 2n, so column 200000 is element 100000, which is
    // node 100001 once the list itself is counted.
    const struct {
        std::string text;
        const char* refusal;
    } cases[] = {
        {"a: &a {b: *a}", "yaml-cpp: error at line 1, column 4: an alias refers to a node that contains it"},
        {repeated_text("[", 70) + repeated_text("]", 70),
         "yaml-cpp: error at line 1, column 65: nested deeper than 64 levels"},
        {"[" + repeated_text("x,", yaml_node_limit) + "x]",
         "yaml-cpp: error at line 1, column 200000: more than 100000 nodes"},
        {"a: 1\n? [x]\n: 2\n", "yaml-cpp: error at line 2, column 3: bad conversion"},
    };
    for (const auto& c : cases) {
        value v;
        try {
            v.from_yaml_text(c.text);
            // Reached only if the import returned without throwing, so a text that is wrongly
            // accepted fails here instead of passing unnoticed.
            ADD_FAILURE() << c.refusal << ": accepted";
        } catch (const YAML::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
    }
}

// Every reviewed layout export reads to the same tree both ways.
TEST(yaml_events, every_golden_file_reads_as_through_nodes)
{
    // Climbs from this source file's folder, tests/core/value, to tests/core and then down to
    // settings/layouts. The source tree must therefore still be at its compile-time path when the
    // test runs.
    const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "settings" / "layouts";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.path().string().ends_with(".golden.yml"))
            continue;
        ++files;
        std::ifstream in(entry.path());
        expect_same_import(entry.path().string(),
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Without this lower bound, a folder with no matching files would let the test pass with
    // nothing compared.
    EXPECT_GE(files, 10);
}

} // namespace
} // namespace zar::core

/*
 * Checks value as a holder of one kind at a time, from construction, assignment and equality
 * through member lookup to copy, move and merge. Trees are built with object_of and array_of,
 * while kind_name and error_text reduce a value or a failing action to a string that can be
 * compared. Several tests keep the address of a held string, container or member across an
 * operation to show that it was reused and not replaced. The merge tests look at both operands,
 * because merge moves members out of its source.
 */
#include "core/value/value.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zar::core {
namespace {

using test_support::object_of;
using object_type = value::object_type;
using array_type = value::array_type;

// Which kind test answers true, as a name; "empty" when none does.
std::string kind_name(const value& v)
{
    // All seven tests are asked, so a value that answers to two kinds gets a joined name such as
    // "integer+unsigned", which equals no expected name.
    const std::vector<std::pair<bool, const char*>> tests = {
        {v.is_integer(), "integer"}, {v.is_unsigned(), "unsigned"}, {v.is_f64(), "f64"},
        {v.is_string(), "string"},   {v.is_bool(), "bool"},         {v.is_array(), "array"},
        {v.is_object(), "object"},
    };
    // A value that holds something but answers to none of the seven tests leaves this string blank
    // and ends up as "none"; "empty" is kept for values without content.
    std::string name = v.has_value() ? "" : "empty";
    for (const auto& [yes, text] : tests)
        if (yes)
            name += name.empty() ? text : std::string("+") + text;
    return name.empty() ? "none" : name;
}

// Handles std::runtime_error alone. Another exception type, such as the std::out_of_range of a
// missing member, goes through and fails the calling test.
std::string error_text(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// The same text that get_object gives on a wrong kind; member lookups and merge are expected to
// report it too.
const std::string non_object = "zar::core::value error: Attempted to get non object value";

// Taking the vector by value lets callers pass a braced list: array_of({}) is an array without
// elements, which is not the same as an empty value.
value array_of(std::vector<value> elements)
{
    value v;
    v = std::move(elements);
    return v;
}

TEST(value, constructors_give_the_kind_of_their_argument)
{
    struct kind_case {
        value v;
        std::string kind;
    };
    // The width of the argument is not kept, only whether it is signed. The string literal row
    // matters because a pointer converts to bool by a standard conversion, which would win over a
    // conversion to std::string if no overload took the literal directly.
    const std::vector<kind_case> cases = {
        {value(), "empty"},
        {value(-1), "integer"},
        {value(std::int64_t{-1}), "integer"},
        {value(-1LL), "integer"},
        {value(static_cast<short>(-3)), "integer"},
        {value(std::uint8_t{200}), "unsigned"},
        {value(std::uint16_t{65535}), "unsigned"},
        {value(std::uint32_t{7}), "unsigned"},
        {value(std::uint64_t{7}), "unsigned"},
        {value(7ULL), "unsigned"},
        {value(2.5), "f64"},
        {value(2.5F), "f64"},
        {value(true), "bool"},
        {value("text"), "string"},
        {value(std::string("text")), "string"},
        {value(object_type{}), "object"},
        {array_of({}), "array"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kind_name(c.v), c.kind) << c.kind;

    EXPECT_EQ(value(-1).get_integer(), -1);
    EXPECT_EQ(value(std::uint16_t{65535}).get_unsigned(), 65535u);
    EXPECT_EQ(value(std::uint8_t{200}).get_unsigned(), 200u);
    // Where std::int64_t is long, long long is a separate type of the same size, so both spellings
    // are tried, here at the ends of their ranges.
    EXPECT_EQ(value(std::numeric_limits<long long>::min()).get_integer(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(value(std::numeric_limits<unsigned long long>::max()).get_unsigned(), UINT64_MAX);
}

TEST(value, assignments_give_the_kind_of_their_argument)
{
    // One value is reused throughout, so many of these assignments have to replace content of
    // another kind.
    value v;
    EXPECT_EQ(kind_name(v = std::int64_t{-4}), "integer");
    EXPECT_EQ(kind_name(v = -4LL), "integer");
    EXPECT_EQ(kind_name(v = 4ULL), "unsigned");
    EXPECT_EQ(kind_name(v = std::uint8_t{4}), "unsigned");
    EXPECT_EQ(kind_name(v = "x"), "string");
    EXPECT_EQ(kind_name(v = 1.0), "f64");
    const std::string text = "y";
    EXPECT_EQ(kind_name(v = text), "string");
    EXPECT_EQ(kind_name(v = false), "bool");
    const object_type members{{"a", value(1)}};
    EXPECT_EQ(kind_name(v = members), "object");
    EXPECT_EQ(v.at("a"), value(1));
}

TEST(value, moving_a_string_in_leaves_the_source_empty)
{
    std::string long_text(100, 'x');
    value v(std::move(long_text));
    // The standard promises only a valid, unspecified state for a moved-from string. This test
    // asks for more: the source has to be empty after construction and after assignment.
    EXPECT_TRUE(long_text.empty());
    std::string again(50, 'y');
    v = std::move(again);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(v.get_string(), std::string(50, 'y'));

    object_type members{{"a", value(1)}};
    value o(std::move(members));
    EXPECT_TRUE(members.empty());
}

TEST(value, equality_keeps_kinds_apart_and_follows_ieee)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct equality_case {
        const char* name;
        value a;
        value b;
        bool equal;
    };
    // Kinds are never converted for a comparison, so integer 1 differs from unsigned 1, while
    // uint8 and uint64 share one kind and can be equal. An empty value equals nothing, not even
    // another empty one, and a single empty or NaN element makes the containers around it unequal.
    const std::vector<equality_case> cases = {
        {"int 1 vs uint64 1", value(1), value(std::uint64_t{1}), false},
        {"int 1 vs f64 1", value(1), value(1.0), false},
        {"uint8 vs uint64", value(std::uint8_t{5}), value(std::uint64_t{5}), true},
        {"empty vs empty", value(), value(), false},
        {"nan vs nan", value(nan), value(nan), false},
        {"0.0 vs -0.0", value(0.0), value(-0.0), true},
        {"strings", value("ab"), value("ab"), true},
        {"string prefix", value("ab"), value("a"), false},
        {"bools", value(true), value(false), false},
        {"two empty arrays", array_of({}), array_of({}), true},
        {"arrays of different length", array_of({value(1)}), array_of({value(1), value(1)}), false},
        {"array with an empty element", array_of({value()}), array_of({value()}), false},
        {"objects in any insertion order", object_of({{"b", value(2)}, {"a", value(1)}}),
         object_of({{"a", value(1)}, {"b", value(2)}}), true},
        {"objects with different keys", object_of({{"a", value(1)}}), object_of({{"b", value(1)}}), false},
        {"object with an empty member", object_of({{"a", value()}}), object_of({{"a", value()}}), false},
        {"object with a nested nan", object_of({{"a", array_of({value(nan)})}}),
         object_of({{"a", array_of({value(nan)})}}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }

    // Comparing an object with itself shows that there is no shortcut by address. Code that wants
    // to know whether a value is empty has to ask has_value, as == answers false.
    const value empty;
    EXPECT_FALSE(empty == empty);
    const value holds_empty = object_of({{"a", value()}});
    EXPECT_FALSE(holds_empty == holds_empty);
    const value nan_value(nan);
    EXPECT_TRUE(nan_value != nan_value);
}

TEST(value, getters_on_the_wrong_kind_give_their_exact_texts)
{
    const value text("5");
    // A signed integer: get_unsigned and get_f64 refuse it although 5 would fit both, because
    // getters check the kind and do not convert.
    const value number(5);
    const std::string prefix = "zar::core::value error: Attempted to get non ";
    EXPECT_EQ(error_text([&] { (void)text.get_integer(); }), prefix + "integer value");
    EXPECT_EQ(error_text([&] { (void)number.get_unsigned(); }), prefix + "unsigned integer value");
    EXPECT_EQ(error_text([&] { (void)number.get_f64(); }), prefix + "f64 value");
    EXPECT_EQ(error_text([&] { (void)number.get_bool(); }), prefix + "bool value");
    EXPECT_EQ(error_text([&] { (void)number.get_string(); }), prefix + "string value");
    EXPECT_EQ(error_text([&] { (void)text.get_array(); }), prefix + "array value");
    EXPECT_EQ(error_text([&] { (void)text.get_object(); }), prefix + "object value");
    EXPECT_EQ(error_text([&] { (void)value(std::uint64_t{1}).get_integer(); }), prefix + "integer value");
    EXPECT_EQ(error_text([&] { (void)value().get_bool(); }), prefix + "bool value");
}

TEST(value, member_access_requires_an_object)
{
    const std::vector<value> not_objects = {value(), value(1), value("a"), array_of({value(1)})};
    for (const auto& v : not_objects) {
        // merge changes its operands, so it needs a copy that is not const; an empty v gives an
        // empty target.
        value target = v;
        value source = object_of({});
        EXPECT_EQ(error_text([&] { (void)v.at("a"); }), non_object);
        EXPECT_EQ(error_text([&] { (void)v.at(std::string_view("a")); }), non_object);
        EXPECT_EQ(error_text([&] { (void)v.find("a"); }), non_object);
        EXPECT_EQ(error_text([&] { (void)v.find(std::string("a")); }), non_object);
        EXPECT_EQ(error_text([&] { (void)v.contains("a"); }), non_object);
        EXPECT_EQ(error_text([&] { (void)v.contains(std::string("a")); }), non_object);
        EXPECT_EQ(error_text([&] { (void)v.contains(std::string_view("a")); }), non_object);
        EXPECT_EQ(error_text([&] { target.merge(source); }), non_object);
        // The source has no members here, so the error comes from the kind of the argument and not
        // from a member that failed to merge.
        EXPECT_EQ(error_text([&] { source.merge(target); }), non_object);
    }
}

TEST(value, lookups_find_members_by_exact_name_and_never_insert)
{
    value v = object_of({{"a", value(1)}, {"ab", value(2)}});
    EXPECT_EQ(v.at("ab"), value(2));
    // The view covers only the first character of "abc" and has no terminator after it. A lookup
    // that treated its data as a C string would search for "abc" and miss the member "a".
    EXPECT_EQ(v.at(std::string_view("abc", 1)), value(1));
    // find hands out the address of the member in place, and nullptr for a missing name, where at
    // throws.
    EXPECT_EQ(v.find("a"), &v.get_object().at("a"));
    EXPECT_EQ(v.find("b"), nullptr);
    EXPECT_EQ(v.find(std::string("A")), nullptr);
    EXPECT_TRUE(v.contains("ab"));
    EXPECT_TRUE(v.contains(std::string_view("abx", 2)));
    EXPECT_FALSE(v.contains(std::string("b")));
    EXPECT_THROW((void)v.at("missing"), std::out_of_range);
    // Neither the failed find and contains calls nor the throwing at may have added a member.
    EXPECT_EQ(v.get_object().size(), 2u);
}

TEST(value, keys_sort_bytewise)
{
    // Upper case sorts before lower case and a prefix before the longer key. The two bytes of the
    // last key are above 0x7F and come last, because std::string compares characters as unsigned
    // even where char is signed.
    const value v =
        object_of({{"b", value(1)}, {"aa", value(1)}, {"B", value(1)}, {"a", value(1)}, {"\xC3\xA9", value(1)}});
    std::vector<std::string> keys;
    for (const auto& [key, member] : v.get_object())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "aa", "b", "\xC3\xA9"}));
}

TEST(value, copy_is_deep_and_an_empty_source_leaves_the_target)
{
    value original = object_of({{"a", array_of({value("x")})}});
    value copy = original;
    // Writes two levels down in the copy; a shared array would show the change in the original
    // too.
    copy.at("a").get_array()[0] = "y";
    EXPECT_EQ(original.at("a").get_array()[0], value("x"));

    value text("keep");
    const value empty;
    // Copy assignment from an empty value does nothing, so it cannot be used to clear a target.
    // Copy construction, just below, does give an empty value.
    text = empty;
    EXPECT_EQ(text, value("keep"));
    const value copied_empty(empty);
    EXPECT_FALSE(copied_empty.has_value());

    value self("same");
    value& alias = self;
    self = alias;
    EXPECT_EQ(self, value("same"));
}

TEST(value, move_empties_the_source_and_moving_empty_in_empties_the_target)
{
    value text("gone");
    value source(7);
    text = std::move(source);
    EXPECT_EQ(text, value(7));
    EXPECT_FALSE(source.has_value());

    value target("x");
    // A temporary selects move assignment, which does clear the target, unlike the copy of an
    // empty value. Whether the right side is an lvalue therefore decides if the old content
    // survives.
    target = value();
    EXPECT_FALSE(target.has_value());

    value moved(object_of({{"a", value(1)}}));
    const value taken(std::move(moved));
    EXPECT_FALSE(moved.has_value());
    EXPECT_EQ(taken.at("a"), value(1));

    value self("stay");
    value& alias = self;
    // Moving normally empties the source, so a move onto itself would lose the content if it were
    // not recognised.
    self = std::move(alias);
    EXPECT_EQ(self, value("stay"));
}

TEST(value, moving_an_element_over_its_own_container_is_safe)
{
    value v = array_of({object_of({{"a", value("inner")}})});
    // The source element belongs to the array that this assignment discards. Its content has to be
    // taken out before the array is destroyed, or the assignment would read freed memory.
    v = std::move(v.get_array()[0]);
    EXPECT_EQ(v.at("a"), value("inner"));

    value w = object_of({{"s", value("text")}});
    // at returns an lvalue, so this is a copy, again from inside the container being replaced.
    w = w.at("s");
    EXPECT_EQ(w, value("text"));

    value x = object_of({{"o", object_of({{"k", value(1)}})}});
    // Source and target are both objects here, and the source is a member of the map that is
    // overwritten.
    x = x.at("o");
    EXPECT_EQ(x.at("k"), value(1));
}

TEST(value, same_kind_assignment_keeps_the_holder)
{
    value text("first");
    // Assigning another string keeps this address valid, so references from get_string survive.
    // The later assignment of 3 changes the kind, and held is not used after it.
    const std::string* held = &text.get_string();
    text = "second";
    text = std::string("third");
    text.set_string(std::string("fourth"));
    EXPECT_EQ(&text.get_string(), held);
    EXPECT_EQ(text, value("fourth"));
    text = 3;
    EXPECT_EQ(text, value(3));

    value members = object_of({{"a", value(1)}});
    const object_type* map = &members.get_object();
    // Moves a map in, while the assignment of copy further down copies one; both have to fill the
    // existing map.
    members = object_type{{"c", value(3)}};
    const object_type copy{{"d", value(4)}};
    members = copy;
    EXPECT_EQ(&members.get_object(), map);
    EXPECT_EQ(members, object_of({{"d", value(4)}}));

    value list = array_of({value(1)});
    const array_type* vec = &list.get_array();
    list = array_type{value(2), value(3)};
    const array_type other{value(4)};
    list.set_array(other);
    EXPECT_EQ(&list.get_array(), vec);
    EXPECT_EQ(list, array_of({value(4)}));
}

TEST(value, setters_ignore_their_own_holder)
{
    value text("same");
    text.set_string(text.get_string());
    EXPECT_EQ(text, value("same"));

    value list = array_of({value(1)});
    list.set_array(list.get_array());
    // The argument refers to the very vector that is to be replaced. Moving a vector onto itself
    // leaves its content unspecified by the standard, so the setter has to notice that case.
    list.set_array(std::move(list.get_array()));
    EXPECT_EQ(list, array_of({value(1)}));

    value members = object_of({{"a", value(1)}});
    members.set_object(members.get_object());
    members.set_object(std::move(members.get_object()));
    EXPECT_EQ(members, object_of({{"a", value(1)}}));
}

TEST(value, copying_an_array_over_an_array_assigns_element_by_element)
{
    // Copy assignment of an empty element keeps what the target held at that position.
    value list = array_of({value(1), value(2), value(3)});
    // Position 0 is empty and leaves the 1 in place, position 1 overwrites 2 with 9, and the third
    // element is dropped. The result is [1, 9] and not [empty, 9].
    const array_type shorter{value(), value(9)};
    list.set_array(shorter);
    EXPECT_EQ(list.get_array().size(), 2u);
    EXPECT_EQ(list.get_array()[0], value(1));
    EXPECT_EQ(list.get_array()[1], value(9));
}

TEST(value, merge_moves_source_members_into_existing_target_members)
{
    value target = object_of({
        {"a", value(1)},
        {"b", object_of({{"c", value(2)}, {"d", value(3)}})},
        {"e", array_of({value(1)})},
    });
    // Only names that the target already has are taken over, so "z" and "q" stay behind. "b" is an
    // object on both sides and is merged member by member, which keeps "d"; the lists under "e"
    // differ in length, so the target's list is replaced as a whole.
    value source = object_of({
        {"a", value("x")},
        {"b", object_of({{"c", value(5)}, {"z", value(9)}})},
        {"e", array_of({value(2), value(3)})},
        {"q", value(7)},
    });
    // Taken before the merge to show that a nested member is assigned in place, so pointers to it
    // stay valid.
    const value* c_before = &target.at("b").at("c");

    target.merge(source);

    EXPECT_EQ(target, object_of({
                          {"a", value("x")},
                          {"b", object_of({{"c", value(5)}, {"d", value(3)}})},
                          {"e", array_of({value(2), value(3)})},
                      }));
    EXPECT_EQ(&target.at("b").at("c"), c_before);
    // A member that was moved out keeps its key and holds an empty value, which is why the source
    // still counts four members at the end.
    EXPECT_FALSE(source.at("a").has_value());
    EXPECT_FALSE(source.at("b").at("c").has_value());
    EXPECT_EQ(source.at("b").at("z"), value(9));
    EXPECT_FALSE(source.at("e").has_value());
    EXPECT_EQ(source.at("q"), value(7));
    EXPECT_EQ(source.get_object().size(), 4u);
}

TEST(value, merge_merges_the_rows_of_a_list_of_the_same_length)
{
    // Both lists have two elements, so they are merged position by position: the first row takes k
    // = 1 and keeps t = 5, the second goes from 1 to 2. Lists of different length are replaced
    // instead.
    value target = object_of({{"rows", array_of({object_of({{"k", value(0)}, {"t", value(5)}}), value(1)})}});
    value source = object_of({{"rows", array_of({object_of({{"k", value(1)}}), value(2)})}});
    const value* first_row = &target.at("rows").get_array()[0];
    target.merge(source);
    EXPECT_EQ(target, object_of({{"rows", array_of({object_of({{"k", value(1)}, {"t", value(5)}}), value(2)})}}));
    EXPECT_EQ(&target.at("rows").get_array()[0], first_row);
}

TEST(value, merge_replaces_objects_with_scalars_and_empties_on_empty)
{
    value target = object_of({{"o", object_of({{"k", value(1)}})}, {"s", value("t")}});
    // The empty member clears "s", since merge moves members; copying an empty value would have
    // left "t" there.
    value source = object_of({{"o", value(4)}, {"s", value()}});
    target.merge(source);
    EXPECT_EQ(target.at("o"), value(4));
    EXPECT_FALSE(target.at("s").has_value());
}

TEST(value, merge_of_an_object_into_a_scalar_throws_after_smaller_keys)
{
    // Members are handled in key order: "a" is moved, "m" throws because an object cannot merge
    // into the integer 2, and "z" is never reached. A caller that catches the error is left with a
    // partly merged target and a source that has lost "a"; nothing is rolled back.
    value target = object_of({{"a", value(1)}, {"m", value(2)}, {"z", value(3)}});
    value source = object_of({{"a", value(10)}, {"m", object_of({{"k", value(1)}})}, {"z", value(30)}});
    EXPECT_EQ(error_text([&] { target.merge(source); }), non_object);
    EXPECT_EQ(target.at("a"), value(10));
    EXPECT_EQ(target.at("m"), value(2));
    EXPECT_EQ(target.at("z"), value(3));
    EXPECT_FALSE(source.at("a").has_value());
    EXPECT_EQ(source.at("z"), value(30));
}

TEST(value, merge_from_or_into_a_non_object_changes_nothing)
{
    value target = object_of({{"a", value(1)}});
    value empty;
    value number(5);
    // A wrong kind at the top level is found before a member is moved, so unlike a mismatch
    // further down it leaves both operands as they were.
    EXPECT_THROW(target.merge(empty), std::runtime_error);
    EXPECT_THROW(number.merge(target), std::runtime_error);
    EXPECT_EQ(target, object_of({{"a", value(1)}}));
    EXPECT_EQ(number, value(5));
    EXPECT_FALSE(empty.has_value());
}

TEST(value, merge_into_itself_changes_nothing)
{
    value v = object_of({{"a", value(1)}, {"b", object_of({{"c", value("x")}})}});
    // A deep copy, so the comparison is with an independent tree. The tree holds no empty value
    // and no NaN, which would make == false even without a change.
    const value before = v;
    v.merge(v);
    EXPECT_EQ(v, before);
}

} // namespace
} // namespace zar::core

/*
 * Checks option_table, a list of value and label rows for one enumeration that is searched in both
 * directions. Either search takes the first row that fits, while labels() returns every label in
 * row order, repeats included. A miss gives "N/A" or the value zero instead of an error, so
 * contains() is needed to tell a miss from a real zero.
 */
#include "core/options/option_table.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace zar::core {
namespace {

enum class sample : std::uint8_t { zero = 0, one = 1, two = 2 };
// Both numbers have the low byte 3, so a lookup that compared one byte would mix them up.
enum class wide_sample : std::uint32_t { small = 3, large = 0x103 };
enum class signed_sample : std::int8_t { zero = 0 };
enum class huge_sample : std::uint64_t { zero = 0 };

static_assert(option_enum<sample> && option_enum<wide_sample>);
// Signed, 64-bit and non-enumeration types are turned away at compile time.
static_assert(!option_enum<signed_sample> && !option_enum<huge_sample> && !option_enum<unsigned>);
static_assert(!std::is_copy_constructible_v<option_table<sample>>);

TEST(option_table, repeated_value_keeps_its_first_label_and_both_labels_stay_listed)
{
    // Two labels for one value both lead to it, but the way back can give only the first.
    const option_table<sample> table{{sample::one, "First"}, {sample::one, "Second"}, {sample::two, "Two"}};

    EXPECT_EQ(table.label_of(sample::one), "First");
    EXPECT_EQ(table.value_of("First"), sample::one);
    EXPECT_EQ(table.value_of("Second"), sample::one);
    EXPECT_EQ(table.labels(), (std::vector<std::string>{"First", "Second", "Two"}));
}

TEST(option_table, repeated_label_keeps_its_first_value_and_is_listed_twice)
{
    // The second row is still found by its value, though its label leads to the first.
    const option_table<sample> table{{sample::one, "Same"}, {sample::two, "Same"}};

    EXPECT_EQ(table.value_of("Same"), sample::one);
    EXPECT_TRUE(table.contains(sample::two));
    EXPECT_EQ(table.label_of(sample::two), "Same");
    EXPECT_EQ(table.labels(), (std::vector<std::string>{"Same", "Same"}));
}

TEST(option_table, empty_table_names_nothing)
{
    const option_table<sample> table{};

    EXPECT_TRUE(table.labels().empty());
    for (const auto value : {sample::zero, sample::one, sample::two}) {
        EXPECT_FALSE(table.contains(value));
        EXPECT_EQ(table.label_of(value), "N/A");
    }
    // The loop variable is a std::string so that the label form of contains() is called. "N/A" is
    // the answer for a miss and not a label.
    for (const std::string text : {"", "N/A", "0"}) {
        EXPECT_FALSE(table.contains(text));
        EXPECT_EQ(table.value_of(text), sample::zero);
    }
}

TEST(option_table, missing_value_reads_as_placeholder_and_missing_label_as_zero)
{
    const option_table<sample> table{{sample::two, "Two"}, {sample::one, "One"}};

    EXPECT_FALSE(table.contains(sample::zero));
    EXPECT_EQ(table.label_of(sample::zero), "N/A");
    EXPECT_FALSE(table.contains(std::string("N/A")));
    EXPECT_EQ(table.value_of("Three"), sample::zero);
    EXPECT_EQ(table.labels(), (std::vector<std::string>{"Two", "One"}));
}

TEST(option_table, labels_match_only_byte_for_byte)
{
    // The single row has a nonzero value, so a wrong match would show as two instead of zero.
    const option_table<sample> table{{sample::two, "Normal"}};

    EXPECT_TRUE(table.contains(std::string("Normal")));
    for (const std::string text : {"normal", "NORMAL", "Normal ", " Normal", "Normal\n", "Norm", "2"}) {
        EXPECT_FALSE(table.contains(text)) << '"' << text << '"';
        EXPECT_EQ(table.value_of(text), sample::zero) << '"' << text << '"';
    }
}

TEST(option_table, values_are_looked_up_as_whole_words)
{
    const option_table<wide_sample> table{{wide_sample::small, "Small"}, {wide_sample::large, "Large"}};

    EXPECT_EQ(table.label_of(wide_sample::large), "Large");
    EXPECT_EQ(table.value_of("Large"), wide_sample::large);
    // Ends in the same byte as both rows, yet must match neither.
    EXPECT_EQ(table.label_of(static_cast<wide_sample>(0x203)), "N/A");
    EXPECT_EQ(table.label_of(static_cast<wide_sample>(0xFFFFFFFF)), "N/A");
}

} // namespace
} // namespace zar::core

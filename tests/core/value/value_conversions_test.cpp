/*
 * Runs the conversions of value against one table of kinds and numeric edges, where a row holds
 * the expected outcome of five conversions and of is_uint64_convertible. The helper attempt turns
 * a refused conversion into nullopt, so a refusal is compared like an ordinary result. The other
 * two tests cover what a table row cannot show well: the length of a huge f64 written as text, and
 * the place of the conversion exception in the standard hierarchy together with its message.
 */
#include "core/value/value_conversions.hpp"
#include "tests/support/core/value/edge_numbers.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::inf;
using test_support::nan;

constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();
// The bits of int64_min read as unsigned. The table expects this number from to_uint64 for NaN and
// for f64 inputs of 2^64 and above, not just for the exact 2^63.
constexpr std::uint64_t two_pow_63 = std::uint64_t{1} << 63;

// The result of a conversion, or nothing when it threw value_conversion_exception.
template <typename T>
std::optional<T> attempt(T (*convert)(const value&), const value& v)
{
    try {
        return convert(v);
    } catch (const value_conversion_exception&) {
        // Other exception types pass through and fail the test, so nullopt stands for a deliberate
        // refusal and nothing else.
        return std::nullopt;
    }
}

value array_value()
{
    value v;
    v = value::array_type{value(1)};
    return v;
}

struct conversion_case {
    const char* name;
    value v;
    // In this and the next four columns nullopt means that the conversion has to throw.
    std::optional<bool> as_bool;
    std::optional<std::uint64_t> as_uint64;
    std::optional<std::int64_t> as_int64;
    std::optional<double> as_double;
    std::optional<std::string> as_string;
    // Kept apart from as_uint64 because the two disagree for NaN: to_uint64 gives 2^63 there,
    // while the predicate answers false.
    bool uint64_convertible;
};

TEST(value_conversions, every_kind_with_its_edge_numbers)
{
    const std::nullopt_t no = std::nullopt;
    // Unsigned to signed wraps, so uint max gives -1, but a negative integer is refused by
    // to_uint64. An f64 is cut toward zero: -2.9 gives -2 and -0.5 gives 0 as int64, yet to_uint64
    // refuses both and accepts -0.0. An f64 beyond the int64 range gives int64_min.
    const std::vector<conversion_case> cases = {
        {"int -1", value(-1), true, no, -1, -1.0, "-1", false},
        {"int 0", value(0), false, 0u, 0, 0.0, "0", true},
        {"int min", value(int64_min), true, no, int64_min, -9223372036854775808.0, "-9223372036854775808", false},
        {"uint 0", value(std::uint64_t{0}), false, 0u, 0, 0.0, "0", true},
        {"uint 5", value(std::uint64_t{5}), true, 5u, 5, 5.0, "5", true},
        {"uint 2^63", value(two_pow_63), true, two_pow_63, int64_min, 9223372036854775808.0, "9223372036854775808",
         true},
        {"uint max", value(UINT64_MAX), true, UINT64_MAX, -1, 18446744073709551616.0, "18446744073709551615", true},
        {"f64 2.9", value(2.9), true, 2u, 2, 2.9, "2.900000", true},
        {"f64 2.5", value(2.5), true, 2u, 2, 2.5, "2.500000", true},
        {"f64 -2.9", value(-2.9), true, no, -2, -2.9, "-2.900000", false},
        {"f64 -0.0", value(-0.0), false, 0u, 0, -0.0, "-0.000000", true},
        {"f64 -0.5", value(-0.5), true, no, 0, -0.5, "-0.500000", false},
        {"f64 1e-7", value(1e-7), true, 0u, 0, 1e-7, "0.000000", true},
        {"f64 1e19", value(1e19), true, 10000000000000000000u, int64_min, 1e19, "10000000000000000000.000000", true},
        {"f64 1e20", value(1e20), true, two_pow_63, int64_min, 1e20, "100000000000000000000.000000", true},
        {"f64 2^63", value(9223372036854775808.0), true, two_pow_63, int64_min, 9223372036854775808.0,
         "9223372036854775808.000000", true},
        {"f64 -2^63", value(-9223372036854775808.0), true, no, int64_min, -9223372036854775808.0,
         "-9223372036854775808.000000", false},
        {"f64 just below 2^64", value(18446744073709549568.0), true, 18446744073709549568u, int64_min,
         18446744073709549568.0, "18446744073709549568.000000", true},
        {"f64 2^64", value(18446744073709551616.0), true, two_pow_63, int64_min, 18446744073709551616.0,
         "18446744073709551616.000000", true},
        {"f64 nan", value(nan), true, two_pow_63, int64_min, nan, "nan", false},
        {"f64 +inf", value(inf), true, two_pow_63, int64_min, inf, "inf", true},
        {"f64 -inf", value(-inf), true, no, int64_min, -inf, "-inf", false},
        {"bool true", value(true), true, 1u, no, no, "true", true},
        {"bool false", value(false), false, 0u, no, no, "false", true},
        {"string 5", value("5"), no, no, no, no, "5", false},
        {"empty string", value(""), no, no, no, no, "", false},
        {"array", array_value(), no, no, no, no, no, false},
        {"object", value(value::object_type{}), no, no, no, no, no, false},
        {"empty", value(), no, no, no, no, no, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attempt(to_bool, c.v), c.as_bool) << c.name;
        EXPECT_EQ(attempt(to_uint64, c.v), c.as_uint64) << c.name;
        EXPECT_EQ(attempt(to_int64, c.v), c.as_int64) << c.name;
        const auto as_double = attempt(to_double, c.v);
        // Has to stop the test on a mismatch, since the branches below dereference both optionals
        // after testing just one.
        ASSERT_EQ(as_double.has_value(), c.as_double.has_value()) << c.name;
        if (as_double && !std::isnan(*c.as_double)) {
            EXPECT_EQ(*as_double, *c.as_double) << c.name;
            // 0.0 == -0.0 holds, so the sign of zero needs its own check.
            EXPECT_EQ(std::signbit(*as_double), std::signbit(*c.as_double)) << c.name;
        } else if (as_double) {
            EXPECT_TRUE(std::isnan(*as_double)) << c.name;
        }
        EXPECT_EQ(attempt(to_string, c.v), c.as_string) << c.name;
        EXPECT_EQ(is_uint64_convertible(c.v), c.uint64_convertible) << c.name;
    }
}

TEST(value_conversions, a_large_f64_is_written_in_full_without_exponent)
{
    const std::string text = to_string(value(1e300));
    // 1e300 has 301 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(text.size(), 301u + 7u);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    EXPECT_EQ(text.find('e'), std::string::npos);
}

TEST(value_conversions, failure_is_an_exception_but_no_runtime_error)
{
    const std::function<void()> attempts[] = {
        [] { (void)to_bool(value()); },         [] { (void)to_uint64(value(-1)); },
        [] { (void)to_int64(value(true)); },    [] { (void)to_double(value("1")); },
        [] { (void)to_string(array_value()); },
    };
    for (const auto& a : attempts) {
        bool caught_as_runtime_error = false;
        std::string text;
        try {
            // A conversion exception derived from std::runtime_error would stop at the inner
            // handler and leave text empty, failing both expectations. An action that throws
            // nothing also leaves text empty and fails the comparison.
            try {
                a();
            } catch (const std::runtime_error&) {
                caught_as_runtime_error = true;
            }
        } catch (const std::exception& e) {
            text = e.what();
        }
        EXPECT_FALSE(caught_as_runtime_error);
        EXPECT_EQ(text, "Bad conversion");
    }
}

} // namespace
} // namespace zar::core

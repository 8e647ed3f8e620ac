/*
 * Checks a number against a range without letting a conversion change it first. outside_range
 * picks the test by the type the value holds, and real numbers are cut to whole ones and passed on
 * to the integer tests.
 */
#include "core/value/number_range.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zar::core {
namespace {

// -2^63 and 2^64: the reals at and past the ends of the 64-bit integers.
constexpr double lowest_int64_real = -9223372036854775808.0;
// The largest 64-bit integer has no exact double and would round up to this value, so the test
// against it is a strict less-than.
constexpr double past_uint64_real = 18446744073709551616.0;

bool holds_signed(const number_range& range, std::int64_t n)
{
    // A negative number is below any maximum, so only the minimum matters. Cast to unsigned, -1
    // would become the largest 64-bit value.
    if (n < 0)
        return n >= range.min;
    return range.min <= n && static_cast<std::uint64_t>(n) <= range.max;
}

bool holds_unsigned(const number_range& range, std::uint64_t n)
{
    return n <= range.max && (range.min <= 0 || n >= static_cast<std::uint64_t>(range.min));
}

// A real is cut toward zero, as the settings converters read it; one beyond every 64-bit integer
// (infinities included) and NaN fit no field.
bool holds_real(const number_range& range, double d)
{
    if (std::isnan(d))
        return false;
    // For 0 to 255, 255.9 is cut to 255 and fits, and -0.5 becomes negative zero, which takes the
    // unsigned path as 0.
    const double whole = std::trunc(d);
    // The limit is tested before the cast, because converting a double that the integer type
    // cannot hold is undefined.
    if (whole < 0.0)
        return whole >= lowest_int64_real && holds_signed(range, static_cast<std::int64_t>(whole));
    return whole < past_uint64_real && holds_unsigned(range, static_cast<std::uint64_t>(whole));
}

std::string real_text(double d)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), d);
    return std::string(text.data(), written.ptr);
}

} // namespace

number_range number_range::within(const number_range& other) const
{
    // Ranges that do not meet give a minimum above the maximum, which holds no number: 0 to 10
    // within 20 to 30 gives 20 to 10.
    return {std::max(min, other.min), std::min(max, other.max)};
}

number_range range_of_bits(unsigned bits)
{
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; 12 bits give 0 to 4095.
    return {0, bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1};
}

std::optional<std::string> number_text(const value& v)
{
    if (v.is_integer())
        return std::to_string(v.get_integer());
    if (v.is_unsigned())
        return std::to_string(v.get_unsigned());
    if (v.is_f64())
        return real_text(v.get_f64());
    return std::nullopt;
}

std::optional<std::string> outside_range(const value& v, const number_range& range)
{
    bool holds = true;
    if (v.is_integer())
        holds = holds_signed(range, v.get_integer());
    else if (v.is_unsigned())
        holds = holds_unsigned(range, v.get_unsigned());
    else if (v.is_f64())
        holds = holds_real(range, v.get_f64());
    if (holds)
        return std::nullopt;
    // Only a number can reach this line, so number_text has a result to dereference.
    return *number_text(v) + " is outside " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

} // namespace zar::core

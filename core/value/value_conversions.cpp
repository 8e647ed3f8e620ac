/*
 * Reads a value as a requested C++ type, trying each kind in turn and throwing
 * value_conversion_exception when no reading exists. Reals out of integer range go through two
 * helpers that return a fixed result instead of making an undefined cast. The two predicates let
 * callers test a value before converting it.
 */
#include "core/value/value_conversions.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace zar::core {
namespace {

// Powers of two are exact in a double, while 2^63 - 1 would round up to 2^63; the range tests
// therefore compare strictly below these bounds.
constexpr double two_pow_63 = 9223372036854775808.0;
constexpr double two_pow_64 = 18446744073709551616.0;
constexpr std::uint64_t high_bit = std::uint64_t{1} << 63;

// Every result is chosen before any cast: a float-to-integer cast outside the target range is undefined.
std::uint64_t f64_to_uint64(double d)
{
    // Any negative real throws, even -0.5, which would truncate to 0. NaN fails this comparison
    // and is caught by the next test.
    if (d < 0.0)
        throw value_conversion_exception();
    if (std::isnan(d) || d >= two_pow_64)
        return high_bit;
    // For 2^63 + 2048 the subtraction leaves exactly 2048, which is cast and added back to the
    // high bit.
    if (d >= two_pow_63)
        return static_cast<std::uint64_t>(d - two_pow_63) + high_bit;
    return static_cast<std::uint64_t>(d);
}

std::int64_t f64_to_int64(double d)
{
    // Written as a negated range test so that NaN, which fails every comparison, takes this branch
    // too. In range, the cast drops the fraction: -1.9 becomes -1.
    if (!(d >= -two_pow_63 && d < two_pow_63))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::string format_fixed(double d)
{
    // The first call only measures, as a large real can need hundreds of digits. 0.5 gives
    // "0.500000", length 8; the second call gets 9 to make room for the terminator.
    const int length = std::snprintf(nullptr, 0, "%f", d);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", d);
    return text;
}

} // namespace

const char* value_conversion_exception::what() const noexcept
{
    return "Bad conversion";
}

bool to_bool(const value& v)
{
    if (v.is_bool())
        return v.get_bool();
    if (v.is_integer())
        return v.get_integer() != 0;
    if (v.is_unsigned())
        return v.get_unsigned() != 0;
    // NaN compares unequal to zero, so it reads as true.
    if (v.is_f64())
        return v.get_f64() != 0.0;
    throw value_conversion_exception();
}

std::uint64_t to_uint64(const value& v)
{
    if (v.is_unsigned())
        return v.get_unsigned();
    // A negative integer matches no later test either and ends at the throw.
    if (v.is_integer() && v.get_integer() >= 0)
        return static_cast<std::uint64_t>(v.get_integer());
    if (v.is_f64())
        return f64_to_uint64(v.get_f64());
    if (v.is_bool())
        return v.get_bool() ? 1 : 0;
    throw value_conversion_exception();
}

std::int64_t to_int64(const value& v)
{
    if (v.is_integer())
        return v.get_integer();
    // Numbers from 2^63 up wrap: 2^64 - 1 becomes -1. Callers that care check the range first, as
    // conform_scalar does.
    if (v.is_unsigned())
        return static_cast<std::int64_t>(v.get_unsigned());
    if (v.is_f64())
        return f64_to_int64(v.get_f64());
    throw value_conversion_exception();
}

double to_double(const value& v)
{
    if (v.is_f64())
        return v.get_f64();
    // Integers beyond 2^53 may round: 2^53 + 1 becomes 2^53.
    if (v.is_integer())
        return static_cast<double>(v.get_integer());
    // Read as unsigned, so 2^64-1 stays a large positive number.
    if (v.is_unsigned())
        return static_cast<double>(v.get_unsigned());
    throw value_conversion_exception();
}

std::string to_string(const value& v)
{
    if (v.is_string())
        return v.get_string();
    if (v.is_integer())
        return std::to_string(v.get_integer());
    if (v.is_unsigned())
        return std::to_string(v.get_unsigned());
    // Six decimals are always written, so 2.0 gives "2.000000".
    if (v.is_f64())
        return format_fixed(v.get_f64());
    if (v.is_bool())
        return v.get_bool() ? "true" : "false";
    throw value_conversion_exception();
}

bool is_uint64_convertible(const value& v) noexcept
{
    if (v.is_unsigned() || v.is_bool())
        return true;
    if (v.is_integer())
        return v.get_integer() >= 0;
    // False for NaN, true for +infinity, which to_uint64 turns into 2^63.
    if (v.is_f64())
        return v.get_f64() >= 0.0;
    return false;
}

bool is_nan(const value& v) noexcept
{
    // The kind test comes first because get_f64 throws on other kinds, which would end the program
    // in a noexcept function.
    return v.is_f64() && std::isnan(v.get_f64());
}

} // namespace zar::core

#include "core/value/yaml_scalar.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>
#include <system_error>

namespace zar::core {
namespace {

// What `std::ws` skips in the classic locale.
bool stream_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool only_space(const char* from, const char* end)
{
    return std::all_of(from, end, stream_space);
}

struct integer_text {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// An integer as a stream without a fixed base reads it: a sign, "0x" for hexadecimal or "0" for
// octal, the digits, and nothing after them but white space. Nothing when it overflows 64 bits.
std::optional<integer_text> stream_integer(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    integer_text number;
    if (at != end && (*at == '-' || *at == '+'))
        number.negative = *at++ == '-';
    int base = 10;
    bool zero = false;
    if (at != end && *at == '0') {
        ++at;
        base = 8;
        zero = true;
        if (at != end && (*at == 'x' || *at == 'X')) {
            ++at;
            base = 16;
            zero = false;
        }
    }
    const auto [digits_end, error] = std::from_chars(at, end, number.magnitude, base);
    if (error == std::errc::result_out_of_range || (error == std::errc::invalid_argument && !zero))
        return std::nullopt;
    if (!only_space(error == std::errc{} ? digits_end : at, end))
        return std::nullopt;
    return number;
}

// What the stream hands to strtod on overflow or underflow: the C locale's reading, where an
// infinite result does not count as read.
std::optional<double> strtod_in_c_locale(std::string_view number)
{
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(number);
    const double real = strtod_l(text.c_str(), nullptr, c_locale);
    if (real == std::numeric_limits<double>::infinity() || real == -std::numeric_limits<double>::infinity())
        return std::nullopt;
    return real;
}

// A real as a stream reads it: the longest run of a sign, digits, one point and one exponent with
// its sign, which must make a whole decimal number, and only white space after it.
std::optional<double> stream_real(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    if (at != end && (*at == '-' || *at == '+'))
        ++at;
    const char* const unsigned_begin = at;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    for (; at != end; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            if (at + 1 != end && (at[1] == '+' || at[1] == '-'))
                ++at;
        } else {
            break;
        }
    }
    if (!only_space(at, end))
        return std::nullopt;
    double magnitude = 0.0;
    const auto [number_end, error] = std::from_chars(unsigned_begin, at, magnitude, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return strtod_in_c_locale(std::string_view(begin, static_cast<std::size_t>(at - begin)));
    if (error != std::errc{} || number_end != at)
        return std::nullopt;
    return *begin == '-' ? -magnitude : magnitude;
}

// The words a real takes besides its digits.
std::optional<double> real_word(std::string_view text)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (text == ".inf" || text == ".Inf" || text == ".INF" || text == "+.inf" || text == "+.Inf" || text == "+.INF")
        return infinity;
    if (text == "-.inf" || text == "-.Inf" || text == "-.INF")
        return -infinity;
    if (text == ".nan" || text == ".NaN" || text == ".NAN")
        return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

bool lower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// yaml-cpp's flag words, taken all lower case, all upper case or with a capital first.
std::optional<bool> flag_word(std::string_view text)
{
    constexpr std::size_t longest = 5;
    if (text.empty() || text.size() > longest)
        return std::nullopt;
    const std::string_view rest = text.substr(1);
    const bool flexible_case = std::all_of(text.begin(), text.end(), lower) ||
                               (upper(text.front()) && (std::all_of(rest.begin(), rest.end(), lower) ||
                                                        std::all_of(rest.begin(), rest.end(), upper)));
    if (!flexible_case)
        return std::nullopt;
    std::array<char, longest> folded{};
    std::transform(text.begin(), text.end(), folded.begin(), [](char c) { return upper(c) ? char(c - 'A' + 'a') : c; });
    const std::string_view word(folded.data(), text.size());
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> words = {
        {{"y", "n"}, {"yes", "no"}, {"true", "false"}, {"on", "off"}}};
    for (const auto& [yes, no] : words) {
        if (word == yes)
            return true;
        if (word == no)
            return false;
    }
    return std::nullopt;
}

} // namespace

value yaml_scalar(std::string_view tag, std::string_view text)
{
    if (tag == yaml_string_tag)
        return value(std::string(text));
    if (const auto integer = stream_integer(text)) {
        if (!integer->negative)
            return value(integer->magnitude);
        constexpr std::uint64_t lowest_magnitude = std::uint64_t{1} << 63;
        if (integer->magnitude <= lowest_magnitude)
            return value(static_cast<std::int64_t>(0 - integer->magnitude));
    }
    if (const auto real = stream_real(text))
        return value(*real);
    if (const auto word = real_word(text))
        return value(*word);
    if (const auto flag = flag_word(text))
        return value(*flag);
    return value(std::string(text));
}

} // namespace zar::core

/*
 * Reads dotted version text into four bytes, writes it back and orders the results. Parsing splits
 * at the dots and passes each piece through strtoul32, of which only the low byte is kept.
 * Equality and the newest-first order share one tuple, so they agree on when two versions are the
 * same.
 */
#include "core/firmware/fw_version.hpp"

#include "core/firmware/version_text.hpp"

#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>

namespace zar::core {
namespace {

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtoul in base 10 with a 32-bit unsigned long, as on the platform whose files and manifests
// these texts come from; a 64-bit strtoul would keep 4294967296 instead of saturating it.
std::uint32_t strtoul32(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t value = 0;
    // Reading stops at the first non-digit, so "7 (beta)" gives 7 and "x7" gives 0. Checking the
    // limit after each digit keeps the product far below 64 bits.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > limit)
            return static_cast<std::uint32_t>(limit);
    }
    const auto magnitude = static_cast<std::uint32_t>(value);
    // A minus sign wraps modulo 2^32: "-1" becomes 4294967295, whose low byte is 255.
    return negative ? 0U - magnitude : magnitude;
}

std::uint8_t low_byte(std::string_view part)
{
    // 300 is stored as 44, since 300 - 256 = 44.
    return static_cast<std::uint8_t>(strtoul32(part) & 0xFFU);
}

auto numbers(const fw_version& v)
{
    return std::tie(v.major, v.minor, v.patch, v.build);
}

} // namespace

bool fw_version::parse(const std::string& text)
{
    beta = text.find("(beta)") != std::string::npos;
    const auto parts = split(text, '.');
    // "1.2." passes as two pieces because split drops an empty tail; "1.2.3" fails and leaves the
    // four numbers as they were.
    if (parts.size() != 2 && parts.size() != 4)
        return false;
    major = low_byte(parts[0]);
    minor = low_byte(parts[1]);
    patch = parts.size() == 4 ? low_byte(parts[2]) : 0;
    build = parts.size() == 4 ? low_byte(parts[3]) : 0;
    return true;
}

std::string fw_version::format(int extra_parts) const
{
    if (extra_parts < 0 || extra_parts > 3)
        return {};
    const std::uint8_t parts[] = {major, minor, patch, build};
    std::string text = std::to_string(parts[0]);
    for (int i = 1; i <= extra_parts; ++i) {
        text += '.';
        text += std::to_string(parts[i]);
    }
    return text;
}

std::string fw_version::to_string() const
{
    return format(3);
}

bool fw_version::operator==(const fw_version& other) const
{
    return numbers(*this) == numbers(other);
}

bool fw_version::greater(const fw_version& a, const fw_version& b)
{
    return numbers(a) > numbers(b);
}

} // namespace zar::core

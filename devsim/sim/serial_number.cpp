/*
 * Turns a written serial into its number, choosing decimal or base 36 by the text's form. Decimal
 * serials lie below first_base36 and base 36 ones at or above it, so no number has two spellings.
 * Text that fits neither form throws std::invalid_argument.
 */
#include "devsim/sim/serial_number.hpp"

#include <algorithm>
#include <stdexcept>

namespace zar::devsim {
namespace {

// 0A0000 in base 36: from here on serials are written in base 36.
constexpr std::uint64_t first_base36 = 16796160;
constexpr std::size_t base36_length = 6;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int base36_digit(char c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

std::uint64_t read_base(std::string_view text, std::uint64_t base)
{
    std::uint64_t value = 0;
    for (char c : text)
        value = value * base + static_cast<std::uint64_t>(base36_digit(c));
    return value;
}

[[noreturn]] void refuse_serial(std::string_view text)
{
    throw std::invalid_argument("not a device serial: " + std::string(text));
}

} // namespace

std::uint32_t serial_number_of(std::string_view text)
{
    // all_of is true for empty text, hence the separate test. Six digits alone always count as
    // decimal: 123456 is that number.
    if (!text.empty() && text.size() <= 8 && std::all_of(text.begin(), text.end(), is_digit)) {
        const auto value = read_base(text, 10);
        if (value == 0 || value >= first_base36 || text[0] == '0')
            refuse_serial(text);
        return static_cast<std::uint32_t>(value);
    }
    const bool base36 = std::all_of(text.begin(), text.end(), [](char c) { return base36_digit(c) >= 0; });
    // The character test precedes read_base, which would otherwise add in the -1 of an invalid
    // character.
    if (text.size() != base36_length || !base36 || read_base(text, 36) < first_base36)
        refuse_serial(text);
    // The largest serial, ZZZZZZ, is 2176782335 and fits 32 bits.
    return static_cast<std::uint32_t>(read_base(text, 36));
}

} // namespace zar::devsim

#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace zar::zel {

// The whole text as one number of T: no sign for unsigned types, no "+", no spaces, and for double
// the general format and a finite result only.
template <typename T>
std::optional<T> parse_number(std::string_view text, int base = 10)
{
    T number{};
    const char* end = text.data() + text.size();
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text.data(), end, number, std::chars_format::general);
    else
        result = std::from_chars(text.data(), end, number, base);
    if (result.ec != std::errc{} || result.ptr != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(number))
            return std::nullopt;
    }
    return number;
}

} // namespace zar::zel

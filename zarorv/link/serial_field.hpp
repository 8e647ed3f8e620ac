#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zarorv {

// The characters of a device's serial number.
inline constexpr size_t serialLength = 6;

// Copies a serial number text into a fixed zero-terminated field, zero-filling the rest. A text
// that does not fit whole, or holds a zero that would end it early, is refused (false, field
// untouched): a cut serial would name another device.
template <size_t N>
bool copySerialField(char (&field)[N], std::string_view text)
{
    static_assert(N > 0);
    if (text.size() >= N || text.find('\0') != std::string_view::npos)
        return false;
    std::fill(std::copy(text.begin(), text.end(), field), field + N, '\0');
    return true;
}

// The text of a fixed serial field: up to its first zero, or the whole field when it has none.
template <size_t N>
std::string_view serialFieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

} // namespace zarorv

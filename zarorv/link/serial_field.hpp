#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zarorv {

// Copies a serial number text into a fixed zero-terminated field, zero-filling the rest. A text
// that does not fit whole is refused (false, field untouched): a cut serial would name another device.
template <size_t N>
bool copySerialField(char (&field)[N], std::string_view text)
{
    static_assert(N > 0);
    if (text.size() >= N)
        return false;
    std::fill(std::copy(text.begin(), text.end(), field), field + N, '\0');
    return true;
}

} // namespace zarorv

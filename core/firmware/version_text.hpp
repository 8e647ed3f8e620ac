#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zar::core {

// Cuts the text (up to its first NUL) at each separator. Pieces ending at a separator are kept
// even when empty; the piece after the last separator only when it is not empty.
std::vector<std::string_view> split(const std::string& text, char separator);

// Whether the text starts with a decimal integer that fits in 64 signed bits and is not negative.
bool parse_int(const std::string& text);

} // namespace zar::core

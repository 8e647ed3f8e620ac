#pragma once

#include "core/value/value.hpp"

#include <string_view>

namespace zar::core {

// The tag that keeps a scalar a text whatever it reads as.
inline constexpr std::string_view yaml_string_tag = "!str";

// The value of a YAML scalar with its tag: the text itself under the "!str" tag, else the first of
// unsigned, signed, real and flag that yaml-cpp's conversions take the text as, else the text.
// Read once, with the conversions' rules: stream syntax (a base from "0x" or "0", white space after,
// no leading blank), ".inf"/".nan" words, and the flag words in lower, upper or title case.
value yaml_scalar(std::string_view tag, std::string_view text);

} // namespace zar::core

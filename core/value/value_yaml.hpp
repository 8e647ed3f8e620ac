#pragma once

#include "core/value/value.hpp"

#include <string>
#include <yaml-cpp/yaml.h>

namespace zar::core {

// Whether the text reads as a number; such strings are written with the "!str" tag so they stay strings.
bool looks_like_number(const std::string& text);

} // namespace zar::core

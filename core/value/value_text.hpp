#pragma once

#include "core/value/value.hpp"

#include <string>

namespace zar::core {

// A scalar as a message about a file names it: a number as number_text gives it, a flag as true or
// false, a text in single quotes (so "  5" and "0b101" read as the texts they are), null as null.
// Lists, mappings and nothing have no text and give "".
std::string scalar_text(const value& v);

} // namespace zar::core

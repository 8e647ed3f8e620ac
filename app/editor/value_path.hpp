#pragma once

#include "core/value/value.hpp"

#include <initializer_list>

namespace zar::zel {

// The node at `path` below `root`, one member name per level, or null when the root or any step is
// missing or no object. Sections that are always shown read nested fields through it, so a layout
// without them leaves the rows on private values.
core::value* find_path(core::value* root, std::initializer_list<const char*> path);

// The node read as a flag: false when it is null or has no reading as a bool, so a missing or
// mistyped member reads as "off".
bool flag_of(const core::value* node);

} // namespace zar::zel

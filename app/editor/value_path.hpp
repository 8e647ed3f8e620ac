#pragma once

#include "core/value/value.hpp"

#include <initializer_list>

namespace zar::zel {

// The node at `path` below `root`, one member name per level, or null when the root or any step is
// missing or no object. Sections that are always shown read nested fields through it, so a layout
// without them leaves the rows on private values.
core::value* find_path(core::value* root, std::initializer_list<const char*> path);

} // namespace zar::zel

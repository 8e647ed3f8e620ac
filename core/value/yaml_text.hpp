#pragma once

#include "core/value/value.hpp"

#include <string>

namespace zar::core {

// The YAML text of a tree, byte for byte what yaml-cpp's default emitter writes for `tree.to_yaml()`,
// written straight from the tree.
std::string to_yaml_text(const value& tree);

} // namespace zar::core

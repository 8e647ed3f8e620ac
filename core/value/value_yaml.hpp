#pragma once

#include "core/value/value.hpp"

#include <cstddef>
#include <string>
#include <yaml-cpp/yaml.h>

namespace zar::core {

// Refuses a YAML node graph that no settings file has: aliases let a few bytes name a cycle or
// billions of nodes, and yaml-cpp itself bounds neither.
class yaml_refused : public YAML::Exception {
public:
    yaml_refused(const YAML::Mark& mark, const std::string& message) : YAML::Exception(mark, message) {}
};

// A settings tree has a few thousand leaves a handful of levels deep; these bounds lie far above.
inline constexpr std::size_t yaml_node_limit = 100'000;
inline constexpr std::size_t yaml_depth_limit = 64;

// The bounds both imports keep, with the same texts: one node more past the limit, a container
// opened inside `open` others at the depth limit, and an alias to a node that contains it.
void count_yaml_node(std::size_t& nodes, const YAML::Mark& mark);
void check_yaml_depth(std::size_t open, const YAML::Mark& mark);
[[noreturn]] void refuse_yaml_cycle(const YAML::Mark& mark);

// Whether the text reads as a number; such strings are written with the "!str" tag so they stay strings.
bool looks_like_number(const std::string& text);

} // namespace zar::core

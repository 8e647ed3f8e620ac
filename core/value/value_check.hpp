#pragma once

#include "core/value/value.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {

// Where a file's tree first fails to fit a device's tree, and why. The path names members by key
// and elements by index, for example "kline_1.init_table[3].time_ms"; the top level is "".
struct value_mismatch {
    std::string path;
    std::string reason;
};

// Settings trees are a few levels deep; a walk this deep means a tree no layout makes.
inline constexpr std::size_t value_check_depth_limit = 16;

// Checks that `file` can be merged into `tree` without changing any node's shape: objects meet
// objects (keys the tree lacks are ignored), arrays meet arrays of the same length, and each scalar
// fits the kind the tree's node holds: a whole number (of any kind) for a whole-number node, true,
// false, 0 or 1 for a bool. A number fits where the tree holds a text (an option label written
// bare); other kinds do not. A mismatch of a scalar names the file's value. Returns the first
// mismatch in key order, or nothing when it fits.
std::optional<value_mismatch> first_mismatch(const value& file, const value& tree) noexcept;

// Gives each number or bool of `file` that fits its place in `tree` the kind of the tree's scalar
// there (a whole real in an integer's place becomes that integer, 0 or 1 in a bool's place the bool,
// a number in a text's place its text), so that merging the file keeps the tree's kinds. Texts,
// members the tree lacks, scalars that do not fit and numbers the kind cannot hold (2^64 - 1 in a
// signed place) stay as they are.
void conform_kinds(value& file, const value& tree);

// The paths of the members of `file` that `tree` has no place for, in key order (a merge leaves
// them out); below a member both have, its own members are looked at in the same way.
std::vector<std::string> members_missing_from(const value& file, const value& tree);

// Whether the two objects have a member name in common; false when either is no object.
bool shares_a_member(const value& file, const value& tree) noexcept;

} // namespace zar::core

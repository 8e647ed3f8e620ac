#pragma once

#include "core/value/value.hpp"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Short spellings for the trees and blocks that settings tests compare.
namespace zar::test_support {

using bytes = std::vector<std::uint8_t>;

inline core::value object(core::value::object_type members)
{
    return core::value(std::move(members));
}

inline core::value list(core::value::array_type items)
{
    core::value v;
    v = std::move(items);
    return v;
}

inline core::value u(std::uint64_t number)
{
    return core::value(number);
}

inline core::value s(std::int64_t number)
{
    return core::value(number);
}

// A list of `count` copies of one element.
inline core::value repeated(const core::value& element, std::size_t count)
{
    return list(core::value::array_type(count, element));
}

// Members in the order given; a later one of the same key replaces the earlier.
inline core::value object_of(std::vector<std::pair<std::string, core::value>> members)
{
    core::value::object_type map;
    for (auto& [key, member] : members)
        map[key] = std::move(member);
    return core::value(std::move(map));
}

// The node that a path of keys leads to from the root; under an array a key is the element's index.
inline const core::value& at_path(const core::value& tree, const std::vector<std::string>& path)
{
    const core::value* node = &tree;
    for (const std::string& key : path)
        node = node->is_array() ? &node->get_array().at(std::stoul(key)) : &node->at(key);
    return *node;
}

inline std::set<std::string> keys_of(const core::value& tree)
{
    std::set<std::string> keys;
    for (const auto& [key, member] : tree.get_object())
        keys.insert(key);
    return keys;
}

// A block whose neighbouring bytes all differ, to be patched where a layout needs valid values.
inline bytes patterned_block(std::size_t size)
{
    bytes block(size);
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<std::uint8_t>(0x5B + 0x3D * i);
    return block;
}

} // namespace zar::test_support

#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A layout's members as its documentation lists them, held against the struct's field list at
// compile time and turned into the conformance table.
namespace zar::test_support {

// An empty name is a reserved area.
struct documented_member {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};

template <core::settings_struct T, std::size_t N>
constexpr bool field_list_matches(const std::array<documented_member, N>& members)
{
    std::size_t i = 0;
    bool same = true;
    core::for_each_field<T>([&](const auto& field) {
        using M = member_of<decltype(field)>;
        if (i >= N) {
            same = false;
            return;
        }
        const documented_member& m = members[i++];
        same = same && field.offset == m.offset && sizeof(M) == m.size &&
               (core::is_reserved_v<M> ? m.name.empty() : field.name == m.name);
    });
    return same && i == N;
}

// The documented keys, with the sections' tables from their field lists; `reserved` names the
// unnamed bits of the layout's own packs.
template <core::settings_struct T>
layout_table documented_layout(std::span<const documented_member> members, std::vector<reserved_mask> reserved = {})
{
    layout_table layout{{}, std::move(reserved)};
    std::size_t i = 0;
    core::for_each_field<T>([&](const auto& field) {
        const documented_member& m = members[i++];
        if (!m.name.empty())
            layout.keys.push_back({std::string(m.name), m.offset, m.size, inner_layout<member_of<decltype(field)>>()});
    });
    return layout;
}

inline std::set<std::string> keys_starting_below(std::span<const documented_member> members, std::size_t size)
{
    std::set<std::string> keys;
    for (const documented_member& m : members)
        if (!m.name.empty() && m.offset < size)
            keys.insert(std::string(m.name));
    return keys;
}

inline std::optional<documented_member> member_named(std::span<const documented_member> members, std::string_view name)
{
    for (const documented_member& m : members)
        if (m.name == name)
            return m;
    return std::nullopt;
}

inline std::size_t offset_of(std::span<const documented_member> members, std::string_view name)
{
    if (const auto m = member_named(members, name))
        return m->offset;
    throw std::out_of_range(std::string(name) + " is not a documented member");
}

} // namespace zar::test_support

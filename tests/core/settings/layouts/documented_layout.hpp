#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A layout's documented member table beside its struct: the same members, offsets and sizes, and the
// conformance table built from it.
namespace zar::core::documented {

// One member as the documentation gives it; an empty name is a reserved area.
struct documented_member {
    std::string_view name;
    std::size_t offset;
    std::size_t size;
};

template <settings_struct T, std::size_t N>
constexpr bool field_list_matches(const std::array<documented_member, N>& members)
{
    std::size_t i = 0;
    bool same = true;
    for_each_field<T>([&](const auto& field) {
        using M = test_support::member_of<decltype(field)>;
        if (i >= N) {
            same = false;
            return;
        }
        const documented_member& m = members[i++];
        same = same && field.offset == m.offset && sizeof(M) == m.size &&
               (is_reserved_v<M> ? m.name.empty() : field.name == m.name);
    });
    return same && i == N;
}

// The documented keys with the sections' own tables from their field lists, and `reserved` for the
// unnamed bits inside keys.
template <settings_struct T>
test_support::layout_table layout_table_of(std::span<const documented_member> members,
                                           std::vector<test_support::reserved_mask> reserved)
{
    test_support::layout_table layout{{}, std::move(reserved)};
    std::size_t i = 0;
    for_each_field<T>([&](const auto& field) {
        const documented_member& m = members[i++];
        if (!m.name.empty())
            layout.keys.push_back({std::string(m.name), m.offset, m.size,
                                   test_support::inner_layout<test_support::member_of<decltype(field)>>()});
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

} // namespace zar::core::documented

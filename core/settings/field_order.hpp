#pragma once

#include "core/settings/field_list.hpp"
#include "core/value/value.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace zar::core {

// The fields of T, reserved ones included.
template <settings_struct T>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(fields_of<T>)>>;

// The names of T's fields in declaration order.
template <settings_struct T>
inline constexpr auto field_names =
    std::apply([](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; }, fields_of<T>);

// T's field indexes in the order of their names, which is the order of an object's members, so
// that a tree is searched along it in one pass instead of once per field.
template <settings_struct T>
inline constexpr auto fields_by_name = [] {
    std::array<std::size_t, field_count<T>> order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [](std::size_t a, std::size_t b) { return field_names<T>[a] < field_names<T>[b]; });
    return order;
}();

// The member of `members` named as each field of T, by field index; null where there is none.
template <settings_struct T>
std::array<const value*, field_count<T>> members_by_field(const value::object_type& members)
{
    std::array<const value*, field_count<T>> found{};
    auto member = members.begin();
    for (const std::size_t at : fields_by_name<T>) {
        const std::string_view name = field_names<T>[at];
        while (member != members.end() && std::string_view(member->first) < name)
            ++member;
        if (member == members.end())
            break;
        if (member->first == name)
            found[at] = &member->second;
    }
    return found;
}

// The members read, by field index, as an object: inserted in name order, each goes in at the end
// without a search.
template <settings_struct T>
value::object_type members_in_name_order(std::array<std::optional<value>, field_count<T>>& read)
{
    value::object_type members;
    for (const std::size_t at : fields_by_name<T>) {
        if (read[at])
            members.emplace_hint(members.end(), field_names<T>[at], std::move(*read[at]));
    }
    return members;
}

} // namespace zar::core

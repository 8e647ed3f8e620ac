#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/field_ranges.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/reserved.hpp"

#include <cstddef>
#include <string>
#include <type_traits>

namespace zar::core {

// Calls `leaf.template visit<M>(path)` for each member below a member of type M at `path` that is
// neither a settings struct nor a packed array: numbers, bools, addresses, options and bit packs, by
// their paths in the tree ("dwcan_1.tdc", "kline_1.init_table[3].time_ms"). Reserved bytes are no
// member.
template <class M, class Leaf>
struct field_walk {
    static void walk(const std::string& path, Leaf& leaf)
    {
        if constexpr (settings_struct<M>) {
            for_each_field<M>([&](const auto& field) {
                using F = typename std::decay_t<decltype(field)>::type;
                if constexpr (!is_reserved_v<F>)
                    field_walk<F, Leaf>::walk(field_path(path, field.name), leaf);
            });
        } else {
            leaf.template visit<M>(path);
        }
    }
};

template <class E, std::size_t N, class Leaf>
struct field_walk<packed_array<E, N>, Leaf> {
    static void walk(const std::string& path, Leaf& leaf)
    {
        for (std::size_t i = 0; i < N; ++i)
            field_walk<E, Leaf>::walk(path + "[" + std::to_string(i) + "]", leaf);
    }
};

} // namespace zar::core

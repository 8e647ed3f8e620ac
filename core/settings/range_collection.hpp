#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/field_codec.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/field_ranges.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/reserved.hpp"
#include "core/value/number_range.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

namespace zar::core {

// Adds the ranges of a member of type M at `path`.
template <class M>
void collect_ranges(const std::string& path, field_ranges& out);

template <class S, std::size_t Bytes>
void collect_pack_ranges(const std::string& path, field_ranges& out)
{
    // As the pack's reader: a member past the pack's bits is no member of the tree.
    unsigned bits_left = 8 * Bytes;
    for_each_field<S>([&](const auto& field) {
        using M = typename std::decay_t<decltype(field)>::type;
        if (M::width > bits_left)
            return;
        bits_left -= M::width;
        if constexpr (is_bit_field_v<M>) {
            using T = typename M::value_type;
            if constexpr (std::unsigned_integral<T> && !std::same_as<T, bool>)
                out[field_path(path, field.name)] = range_of_bits(M::width);
        }
    });
}

template <class M>
struct ranges_of {
    static void collect(const std::string& path, field_ranges& out)
    {
        if constexpr (scalar_field<M> && !std::same_as<M, bool>) {
            out[path] = range_of<M>();
        } else if constexpr (settings_struct<M>) {
            for_each_field<M>([&](const auto& field) {
                using F = typename std::decay_t<decltype(field)>::type;
                if constexpr (!is_reserved_v<F>)
                    collect_ranges<F>(field_path(path, field.name), out);
            });
        }
    }
};

template <class E, std::size_t N>
struct ranges_of<packed_array<E, N>> {
    static void collect(const std::string& path, field_ranges& out)
    {
        for (std::size_t i = 0; i < N; ++i)
            collect_ranges<E>(path + "[" + std::to_string(i) + "]", out);
    }
};

template <class S, std::size_t Bytes>
struct ranges_of<bit_pack<S, Bytes>> {
    static void collect(const std::string& path, field_ranges& out) { collect_pack_ranges<S, Bytes>(path, out); }
};

template <class M>
void collect_ranges(const std::string& path, field_ranges& out)
{
    ranges_of<M>::collect(path, out);
}

} // namespace zar::core

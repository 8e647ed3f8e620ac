/*
 * Fills a map from tree path to number range for the whole-number settings of a layout.
 * `collect_ranges` walks the fields of `M` with `range_leaves` as the visitor; a scalar leaf is
 * entered directly, while a bit pack is opened and its unsigned members are entered by bit width.
 */
#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/field_codec.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/field_ranges.hpp"
#include "core/settings/field_walk.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/reserved.hpp"
#include "core/value/number_range.hpp"

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

namespace zar::core {

template <class S, std::size_t Bytes>
void collect_pack_ranges(const std::string& path, field_ranges& out)
{
    // As the pack's reader: a member past the pack's bits is no member of the tree.
    unsigned bits_left = 8 * Bytes;
    for_each_field<S>([&](const auto& field) {
        using M = typename std::decay_t<decltype(field)>::type;
        if (M::width > bits_left)
            return;
        // Reserved bits use up width as well: the `dwcan_settings` flags byte spends 4 + 1 + 1 +
        // 2, all 8 bits.
        bits_left -= M::width;
        if constexpr (is_bit_field_v<M>) {
            using T = typename M::value_type;
            if constexpr (std::unsigned_integral<T> && !std::same_as<T, bool>)
                out[field_path(path, field.name)] = range_of_bits(M::width);
        }
    });
}

template <class S, std::size_t Bytes>
void add_pack_ranges(const bit_pack<S, Bytes>*, const std::string& path, field_ranges& out)
{
    collect_pack_ranges<S, Bytes>(path, out);
}

// Taken by leaves that are not bit packs, `bool` included: conversion to `const void*` ranks below
// the template's match, so these add no range.
inline void add_pack_ranges(const void*, const std::string&, field_ranges&) {}

// The leaves of a layout that hold whole numbers.
struct range_leaves {
    field_ranges& out;

    template <class M>
    void visit(const std::string& path)
    {
        if constexpr (scalar_field<M> && !std::same_as<M, bool>)
            out[path] = range_of<M>();
        else
            add_pack_ranges(static_cast<const M*>(nullptr), path, out);
    }
};

template <class M>
void collect_ranges(const std::string& path, field_ranges& out)
{
    range_leaves leaves{out};
    field_walk<M, range_leaves>::walk(path, leaves);
}

} // namespace zar::core

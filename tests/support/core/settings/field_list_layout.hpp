#pragma once

#include "core/options/option_table.hpp"
#include "core/settings/bits/bit_cursor.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/wide_flag.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/little_endian.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/reserved.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// A layout's own test writes its table from the layout's documentation. A layout that embeds common
// sections takes their tables and readable samples from here, derived from the sections' field
// lists, which the sections' own tests hold against their documentation.
namespace zar::test_support {

template <class M>
struct pack_traits : std::false_type {};

template <class S, std::size_t Bytes>
struct pack_traits<core::bit_pack<S, Bytes>> : std::true_type {
    using description = S;
    static constexpr std::size_t bytes = Bytes;
};

template <class M>
struct array_traits : std::false_type {};

template <class E, std::size_t N>
struct array_traits<core::packed_array<E, N>> : std::true_type {
    using element = E;
    static constexpr std::size_t count = N;
};

template <class Info>
using member_of = typename std::decay_t<Info>::type;

// The bits of a pack's bytes that no member reads or writes, at `offset` in the parent: reserved
// runs, members too wide for the bits left, and the bits after the last member.
template <class S, std::size_t Bytes>
std::vector<reserved_mask> pack_reserved_bits(std::size_t offset)
{
    bytes used(Bytes, 0);
    std::size_t bit = 0;
    core::for_each_field<S>([&](const auto& field) {
        using M = member_of<decltype(field)>;
        if constexpr (core::is_reserved_bits_v<M>) {
            bit += M::width;
        } else if (bit + M::width <= 8 * Bytes) {
            for (std::size_t i = bit; i < bit + M::width; ++i)
                used[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
            bit += M::width;
        }
    });
    std::vector<reserved_mask> reserved;
    for (std::size_t i = 0; i < Bytes; ++i)
        if (used[i] != 0xFF)
            reserved.push_back({offset + i, static_cast<std::uint8_t>(~used[i])});
    return reserved;
}

template <core::settings_struct T>
const layout_table& layout_of();

template <class E, std::size_t N>
const layout_table& array_layout()
{
    static const layout_table table = [] {
        layout_table elements;
        for (std::size_t i = 0; i < N; ++i)
            elements.keys.push_back({std::to_string(i), i * sizeof(E), sizeof(E), &layout_of<E>()});
        return elements;
    }();
    return table;
}

// The table of a struct-typed member, or of an array of structs; null for any other kind.
template <class M>
const layout_table* inner_layout()
{
    if constexpr (core::settings_struct<M>) {
        return &layout_of<M>();
    } else if constexpr (array_traits<M>::value) {
        if constexpr (core::settings_struct<typename array_traits<M>::element>)
            return &array_layout<typename array_traits<M>::element, array_traits<M>::count>();
    }
    return nullptr;
}

// The layout table of T: its named members in order, records and arrays of records with their own
// tables, and the unused bits of its packs.
template <core::settings_struct T>
const layout_table& layout_of()
{
    static const layout_table table = [] {
        layout_table layout;
        core::for_each_field<T>([&](const auto& field) {
            using M = member_of<decltype(field)>;
            if constexpr (!core::is_reserved_v<M>) {
                layout.keys.push_back({std::string(field.name), field.offset, sizeof(M), inner_layout<M>()});
                if constexpr (pack_traits<M>::value) {
                    const auto bits =
                        pack_reserved_bits<typename pack_traits<M>::description, pack_traits<M>::bytes>(field.offset);
                    layout.reserved.insert(layout.reserved.end(), bits.begin(), bits.end());
                }
            }
        });
        return layout;
    }();
    return table;
}

// One of the table's numbers, picked by `seed`, among those that fit into `width` bits. Seeds of
// one parity still pick different numbers.
template <core::option_enum E>
E option_by_seed(std::uint64_t seed, unsigned width = 8 * sizeof(E))
{
    const auto& table = core::options_of<E>();
    std::vector<E> fitting;
    for (const auto& label : table.labels()) {
        const E number = table.value_of(label);
        if (width >= 64 || static_cast<std::uint64_t>(number) >> width == 0)
            fitting.push_back(number);
    }
    return fitting.at((seed ^ (seed >> 1)) % fitting.size());
}

template <class S, std::size_t Bytes>
void make_pack_readable(std::uint8_t* pack)
{
    core::bit_cursor<std::uint8_t> cursor{pack, 0, 0, Bytes};
    core::for_each_field<S>([&](const auto& field) {
        using M = member_of<decltype(field)>;
        if constexpr (core::is_reserved_bits_v<M>) {
            cursor.skip(M::width);
        } else if (cursor.fits(M::width)) {
            using V = typename M::value_type;
            auto at = cursor;
            const std::uint64_t bits = at.read(M::width);
            if constexpr (core::is_wide_flag_v<M>)
                cursor.write(M::width, 0); // clear bits come back over their complement, which reads set
            else if constexpr (std::is_enum_v<V>)
                cursor.write(M::width, static_cast<std::uint64_t>(option_by_seed<V>(bits, M::width)));
            else if constexpr (std::is_same_v<V, bool>)
                cursor.write(M::width, bits & 1);
            else
                cursor.skip(M::width);
        }
    });
}

template <class M>
void make_member_readable(std::uint8_t* member)
{
    if constexpr (core::settings_struct<M>) {
        core::for_each_field<M>(
            [&](const auto& field) { make_member_readable<member_of<decltype(field)>>(member + field.offset); });
    } else if constexpr (array_traits<M>::value) {
        using E = typename array_traits<M>::element;
        for (std::size_t i = 0; i < array_traits<M>::count; ++i)
            make_member_readable<E>(member + i * sizeof(E));
    } else if constexpr (pack_traits<M>::value) {
        make_pack_readable<typename pack_traits<M>::description, pack_traits<M>::bytes>(member);
    } else if constexpr (std::is_enum_v<M>) {
        core::store_le(member, option_by_seed<M>(member[0]));
    } else if constexpr (std::is_same_v<M, bool>) {
        member[0] &= 1;
    }
}

// `patterned_block(sizeof(T))` with every enumerated member set to one of its labels' numbers,
// every bool to 0 or 1 and every wide flag clear, so that it reads without a message and writes
// back bit for bit.
template <core::settings_struct T>
bytes readable_sample()
{
    bytes block = patterned_block(sizeof(T));
    make_member_readable<T>(block.data());
    return block;
}

} // namespace zar::test_support

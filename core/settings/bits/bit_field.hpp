#pragma once

#include "core/options/option_table.hpp"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace zar::core {

template <class T>
concept bit_field_value = std::unsigned_integral<T> || option_enum<T>; // bool included

// A member of a bit pack's description struct: N bits of T (a bool, an unsigned number or an
// enumerated setting). The description only names and orders the members; its own bytes are never
// laid over a block, so each member takes the bytes of its type there and is never aligned.
template <bit_field_value T, unsigned N>
struct bit_field {
    static_assert(N >= 1 && N <= 64, "a bit field is 1 to 64 bits wide");
    static_assert(std::same_as<T, bool> || N <= 8 * sizeof(T), "a bit field is no wider than its type");

    using value_type = T;
    static constexpr unsigned width = N;

    std::uint8_t description[sizeof(T)];
};

// N bits of a pack that no setting uses: they only move the cursor, never get a key and are never
// written.
template <unsigned N>
struct reserved_bits {
    static_assert(N >= 1, "reserved bits take at least one bit");

    static constexpr unsigned width = N;

    std::uint8_t description;
};

template <class M>
struct is_bit_field : std::false_type {};

template <class T, unsigned N>
struct is_bit_field<bit_field<T, N>> : std::true_type {};

template <class M>
inline constexpr bool is_bit_field_v = is_bit_field<M>::value;

template <class M>
struct is_reserved_bits : std::false_type {};

template <unsigned N>
struct is_reserved_bits<reserved_bits<N>> : std::true_type {};

template <class M>
inline constexpr bool is_reserved_bits_v = is_reserved_bits<M>::value;

} // namespace zar::core

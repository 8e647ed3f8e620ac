#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/bits/bit_cursor.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/converters/scalar_converters.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <type_traits>

namespace zar::core {

template <bit_field_value T>
T from_bits(std::uint64_t bits)
{
    if constexpr (std::is_same_v<T, bool>)
        return bits != 0;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(bits));
    else
        return static_cast<T>(bits);
}

template <bit_field_value T>
std::uint64_t to_bits(T member)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(member);
    else
        return member;
}

// A bool member reads as a bool, an enumerated one as its label, any other as an unsigned number
// (a one-bit number too).
template <bit_field_value T>
value bit_member_value(std::uint64_t bits, event_manager* events)
{
    if constexpr (std::is_same_v<T, bool>)
        return value(bits != 0);
    else if constexpr (std::is_enum_v<T>)
        return to_value<T>(from_bits<T>(bits), events);
    else
        return value(bits);
}

// Converts `v` with T's converter and stores the low N bits at the cursor. On a refusal the bits
// stay; either way the cursor ends past the member, so the members after it keep their bits.
template <bit_field_value T, unsigned N>
bool write_bit_member(const value& v, bit_cursor<std::uint8_t>& cursor, event_manager* events)
{
    auto stored = cursor;
    T member = from_bits<T>(stored.read(N)); // an enumerated member given "N/A" keeps these bits
    if (!from_value<T>(v, &member, events)) {
        cursor.skip(N);
        return false;
    }
    cursor.write(N, to_bits(member));
    return true;
}

// How one kind of pack member turns its bits into a value and a value into its bits. Each kind
// specialises it with
//     static value read(std::uint64_t bits, event_manager* events);
//     static bool write(const value& v, bit_cursor<std::uint8_t>& cursor, event_manager* events);
// where write leaves the cursor past the member whatever happens. A type without one is no member.
template <class M>
struct bit_member_codec {};

template <bit_field_value T, unsigned N>
struct bit_member_codec<bit_field<T, N>> {
    static value read(std::uint64_t bits, event_manager* events) { return bit_member_value<T>(bits, events); }

    static bool write(const value& v, bit_cursor<std::uint8_t>& cursor, event_manager* events)
    {
        return write_bit_member<T, N>(v, cursor, events);
    }
};

template <class M>
concept bit_member = requires(std::uint64_t bits, const value& v, bit_cursor<std::uint8_t>& cursor,
                              event_manager* events)
{
    M::width;
    bit_member_codec<M>::read(bits, events);
    bit_member_codec<M>::write(v, cursor, events);
};

} // namespace zar::core

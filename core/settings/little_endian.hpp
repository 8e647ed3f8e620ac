#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zar::core {

// Integers, bools and enums of a settings block are little-endian whatever the host; they are read
// and written byte by byte at their offset, never through a (possibly misaligned) member.
template <class T>
concept le_storable = std::is_integral_v<T> || std::is_enum_v<T>;

// The unsigned integer of T's width that carries its bits.
template <class T>
struct le_bits : std::make_unsigned<T> {};

template <class T>
requires std::is_enum_v<T>
struct le_bits<T> : std::make_unsigned<std::underlying_type_t<T>> {
};

template <le_storable T>
using le_bits_t = typename le_bits<T>::type;

template <le_storable T>
T load_le(const std::uint8_t* bytes)
{
    if constexpr (std::is_same_v<T, bool>) {
        return bytes[0] != 0;
    } else {
        using raw = le_bits_t<T>;
        raw number = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            number = static_cast<raw>((number << 8) | bytes[i]);
        return static_cast<T>(number);
    }
}

template <le_storable T>
void store_le(std::uint8_t* bytes, T field)
{
    if constexpr (std::is_same_v<T, bool>) {
        bytes[0] = field ? 1 : 0;
    } else {
        using raw = le_bits_t<T>;
        auto number = static_cast<raw>(field);
        for (std::size_t i = 0; i < sizeof(T); ++i, number = static_cast<raw>(number >> 8))
            bytes[i] = static_cast<std::uint8_t>(number);
    }
}

} // namespace zar::core

#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zar::core {

// Bytes of a layout that no setting uses: they are listed in the field list so that the offsets
// check holds, but never get a key and are never written, so they keep what the device sent.
template <std::size_t N>
struct reserved {
    std::uint8_t bytes[N];
};

template <class M>
struct is_reserved : std::false_type {};

template <std::size_t N>
struct is_reserved<reserved<N>> : std::true_type {};

template <class M>
inline constexpr bool is_reserved_v = is_reserved<M>::value;

} // namespace zar::core

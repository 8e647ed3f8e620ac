#pragma once

#include <cstddef>
#include <cstdint>

namespace zar::core {

// A field of a settings struct that packs the members of the description struct S (bit_field,
// wide_flag and reserved_bits, listed with ZAR_SETTINGS_FIELDS) into `Bytes` bytes, least
// significant bit first in declaration order. How many bytes the pack takes is the parent layout's
// to say: bits past the last member belong to no member and are never touched.
template <class S, std::size_t Bytes>
struct bit_pack {
    static_assert(Bytes > 0, "a bit pack takes at least one byte");

    std::uint8_t bytes[Bytes];
};

} // namespace zar::core

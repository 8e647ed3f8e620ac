#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/bits/bit_cursor.hpp"
#include "core/settings/bits/bit_member_codec.hpp"
#include "core/settings/converters/scalar_converters.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <type_traits>

namespace zar::core {

// A flag that a device keeps in N bits of a pack and shows as set when any of their low eight bits
// is, as a bool byte reads. The N bits hold more than the flag can say, so writing the flag they
// already show keeps all of them: a tree read and written back leaves the device's bits as they
// were. Writing the other flag stores 1 or 0 across the N bits.
template <unsigned N>
struct wide_flag {
    static_assert(N >= 2 && N <= 64, "a wide flag is 2 to 64 bits wide");

    using value_type = bool;
    static constexpr unsigned width = N;

    std::uint8_t description;
};

template <class M>
struct is_wide_flag : std::false_type {};

template <unsigned N>
struct is_wide_flag<wide_flag<N>> : std::true_type {};

template <class M>
inline constexpr bool is_wide_flag_v = is_wide_flag<M>::value;

template <unsigned N>
struct bit_member_codec<wide_flag<N>> {
    static bool shown(std::uint64_t bits) { return (bits & 0xFF) != 0; }

    static value read(std::uint64_t bits, event_manager*) { return value(shown(bits)); }

    static bool write(const value& v, bit_cursor<std::uint8_t>& cursor, event_manager* events)
    {
        auto stored = cursor;
        const bool current = shown(stored.read(N));
        bool flag = current;
        if (!from_value<bool>(v, &flag, events)) {
            cursor.skip(N);
            return false;
        }
        if (flag == current)
            cursor.skip(N);
        else
            cursor.write(N, flag ? 1 : 0);
        return true;
    }
};

} // namespace zar::core

/*
 * Converts a fixed-length array in a settings block to and from a list in the value tree. Both
 * directions go through the elements in order and hand each one to `field_codec<E>`, so the array
 * itself knows only the count and the stride.
 */
#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/context_scope.hpp"
#include "core/settings/converters/from_value.hpp"
#include "core/settings/field_codec.hpp"
#include "core/settings/packed_array.hpp"
#include "core/value/value.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace zar::core {

template <class E, std::size_t N>
struct field_codec<packed_array<E, N>> {
    static value read(const std::uint8_t* field, event_manager* events)
    {
        value::array_type items;
        items.reserve(N);
        for (std::size_t i = 0; i < N; ++i) {
            const context_line line(events, "Reading", i);
            // Elements lie `sizeof(E)` apart with no gap: for the 24-byte `cmp_network_data`,
            // element 3 starts at byte 72.
            items.push_back(field_codec<E>::read(field + i * sizeof(E), events));
        }
        value list;
        list = std::move(items);
        return list;
    }

    // Stops at the first element that fails; the elements before it stay written. A list of
    // another length is not written at all, but the drop is reported.
    static bool write(const value& v, std::uint8_t* field, event_manager* events)
    {
        if (!v.is_array())
            return refuse_value(events, expected_length());
        const auto& items = v.get_array();
        if (items.size() != N) {
            events->log(expected_length() + ", got " + std::to_string(items.size()) + ": left unchanged",
                        event_level::warning);
            // Counts as success, so that an enclosing array's loop goes on to its next element
            // instead of stopping here.
            return true;
        }
        for (std::size_t i = 0; i < N; ++i) {
            const context_line line(events, "Writing", i);
            if (!field_codec<E>::write(items[i], field + i * sizeof(E), events))
                return false;
        }
        return true;
    }

private:
    static std::string expected_length() { return "Expected array of " + std::to_string(N) + " elements"; }
};

} // namespace zar::core

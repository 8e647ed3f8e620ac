#pragma once

#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/bits/bit_cursor.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_member_codec.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/context_scope.hpp"
#include "core/settings/field_codec.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/field_order.hpp"
#include "core/settings/settings_serializer.hpp"
#include "core/value/value.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>

namespace zar::core {

// Reads and writes the members of a bit pack over the pack's bytes with a bit cursor. Every member
// has fixed bits: a member that is not written still moves the cursor past its bits.
template <settings_struct S, std::size_t Bytes>
class settings_serializer<bit_pack<S, Bytes>> {
public:
    explicit settings_serializer(event_manager* events) : events_(events) {}

    // One byte per member: the description's size, not what the pack takes in its parent.
    std::uint32_t size() const { return sizeof(S); }

    // A member that does not fit into the bits left is left out, and the cursor stays.
    value get_helper(const std::uint8_t* pack) const
    {
        bit_cursor<const std::uint8_t> cursor{pack, 0, 0, Bytes};
        std::array<std::optional<value>, field_count<S>> read;
        std::size_t next = 0;
        for_each_field<S>([&](const auto& field) {
            using M = member_type<decltype(field)>;
            const std::size_t at = next++;
            if constexpr (is_reserved_bits_v<M>) {
                cursor.skip(M::width);
            } else if (cursor.fits(M::width)) {
                const context_line line(events_, "Reading", field.name);
                read[at] = bit_member_codec<M>::read(cursor.read(M::width), events_);
            }
        });
        return value(members_in_name_order<S>(read));
    }

    // Writes every member that `tree` holds. A refused member keeps its bits and the rest of the
    // pack is still written; the pack then reports the failure so that the write as a whole fails.
    bool set_helper(const value& tree, std::uint8_t* pack) const
    {
        try {
            return write_members(tree, pack);
        } catch (const std::runtime_error& error) {
            // Not an object (a YAML import can put any value here): fail under this field's path.
            events_->log(error.what(), event_level::error);
            return false;
        }
    }

private:
    template <class Info>
    using member_type = typename std::decay_t<Info>::type;

    bool write_members(const value& tree, std::uint8_t* pack) const
    {
        bit_cursor<std::uint8_t> cursor{pack, 0, 0, Bytes};
        bool all_written = true;
        // Anything but an object throws at its first lookup, as find does.
        const auto members =
            tree.is_object() ? members_by_field<S>(tree.get_object()) : std::array<const value*, field_count<S>>{};
        std::size_t next = 0;
        for_each_field<S>([&](const auto& field) {
            using M = member_type<decltype(field)>;
            const std::size_t at = next++;
            if constexpr (is_reserved_bits_v<M>) {
                cursor.skip(M::width);
            } else if (cursor.fits(M::width)) {
                const value* member = tree.is_object() ? members[at] : tree.find(field.name);
                if (member == nullptr) {
                    cursor.skip(M::width);
                    return;
                }
                const context_line line(events_, "Writing", field.name);
                if (!bit_member_codec<M>::write(*member, cursor, events_))
                    all_written = false;
            }
        });
        return all_written;
    }

    static_assert(std::apply(
                      [](const auto&... f) {
                          return ((bit_member<member_type<decltype(f)>> ||
                                   is_reserved_bits_v<member_type<decltype(f)>>)&&...);
                      },
                      fields_of<S>),
                  "a bit pack's members are bit members and reserved_bits");

    event_manager* events_;
};

template <class S, std::size_t Bytes>
struct field_codec<bit_pack<S, Bytes>> {
    static value read(const std::uint8_t* field, event_manager* events)
    {
        return settings_serializer<bit_pack<S, Bytes>>(events).get_helper(field);
    }

    static bool write(const value& v, std::uint8_t* field, event_manager* events)
    {
        return settings_serializer<bit_pack<S, Bytes>>(events).set_helper(v, field);
    }
};

} // namespace zar::core

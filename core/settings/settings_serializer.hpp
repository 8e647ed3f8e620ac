#pragma once

#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/address_collection.hpp"
#include "core/settings/context_scope.hpp"
#include "core/settings/field_codec.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/field_order.hpp"
#include "core/settings/isettings_serializer.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/range_collection.hpp"
#include "core/settings/reserved.hpp"
#include "core/value/value.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zar::core {

// Maps the settings struct T, laid over a raw block, to an object value field by field and back.
// Every field read or written is a context line on the event manager, so a message about a field
// carries its path. Holds no state: children for struct fields are built on the stack per call.
template <class T>
class settings_serializer final : public isettings_serializer {
public:
    explicit settings_serializer(event_manager* events) : events_(events) {}

    value get(const std::uint8_t* buf, std::uint32_t size) override
    {
        const auto indent = switch_on(events_, &event_manager::set_indent_contexts);
        const auto breaks = switch_on(events_, &event_manager::set_break_contexts);
        return get_helper(buf, size);
    }

    bool set(const value& tree, std::uint8_t* buf, std::uint32_t size) override
    {
        const auto indent = switch_on(events_, &event_manager::set_indent_contexts);
        const auto breaks = switch_on(events_, &event_manager::set_break_contexts);
        return set_helper(tree, buf, size);
    }

    std::uint32_t size() const override { return sizeof(T); }

    field_ranges number_ranges() const override
    {
        field_ranges ranges;
        collect_ranges<T>(std::string(), ranges);
        return ranges;
    }

    address_fields addresses() const override
    {
        address_fields fields;
        collect_addresses<T>(std::string(), fields);
        return fields;
    }

    // get and set without touching the formatting flags; a parent uses these on a child.
    value get_helper(const std::uint8_t* buf, std::uint32_t size) const
    {
        // Fields that start inside a short block read zeros for the bytes it lacks.
        std::vector<std::uint8_t> padded;
        if (size < sizeof(T)) {
            padded.assign(sizeof(T), 0);
            std::copy_n(buf, size, padded.data());
            buf = padded.data();
        }
        std::array<std::optional<value>, field_count<T>> read;
        std::size_t next = 0;
        for_each_field<T>([&](const auto& field) {
            using M = typename std::decay_t<decltype(field)>::type;
            const std::size_t at = next++;
            if constexpr (!is_reserved_v<M>) {
                if (field.offset >= size)
                    return;
                const context_line line(events_, "Reading", field.name);
                value v = field_codec<M>::read(buf + field.offset, events_);
                if (v.has_value())
                    read[at] = std::move(v);
            }
        });
        return value(members_in_name_order<T>(read));
    }

    bool set_helper(const value& tree, std::uint8_t* buf, std::uint32_t size) const
    {
        if (size >= sizeof(T))
            return write_fields(tree, buf, size);
        // A field that runs past a short block is written whole into a copy, and only its bytes
        // below `size` go back.
        std::vector<std::uint8_t> padded(sizeof(T), 0);
        std::copy_n(buf, size, padded.data());
        const bool written = write_fields(tree, padded.data(), size);
        std::copy_n(padded.data(), size, buf);
        return written;
    }

private:
    // Writes the fields that `tree` holds, in order, until the first one fails.
    bool write_fields(const value& tree, std::uint8_t* buf, std::uint32_t size) const
    {
        bool failed = false;
        // Anything but an object throws at its first lookup, as find does.
        const auto members =
            tree.is_object() ? members_by_field<T>(tree.get_object()) : std::array<const value*, field_count<T>>{};
        std::size_t next = 0;
        try {
            for_each_field<T>([&](const auto& field) {
                using M = typename std::decay_t<decltype(field)>::type;
                const std::size_t at = next++;
                if constexpr (!is_reserved_v<M>) {
                    if (failed || field.offset >= size)
                        return;
                    const value* member = tree.is_object() ? members[at] : tree.find(field.name);
                    if (member == nullptr)
                        return;
                    const context_line line(events_, "Writing", field.name);
                    failed = !field_codec<M>::write(*member, buf + field.offset, events_);
                }
            });
        } catch (const std::runtime_error& error) {
            // A non-object value where this struct is expected (a YAML import can put one there):
            // the write fails with the value's reason instead of an exception out of `set`.
            events_->log(error.what(), event_level::error);
            return false;
        }
        return !failed;
    }

    event_manager* events_;
};

// Writes a struct-typed field through a child serializer over the field's own bytes.
template <class F>
bool set_struct_field(const value& v, std::uint8_t* field, event_manager* events)
{
    return settings_serializer<F>(events).set_helper(v, field, sizeof(F));
}

template <settings_struct F>
struct field_codec<F> {
    // The child reads its whole size: the parent's padded copy supplies what lies past the block.
    static value read(const std::uint8_t* field, event_manager* events)
    {
        return settings_serializer<F>(events).get_helper(field, sizeof(F));
    }

    static bool write(const value& v, std::uint8_t* field, event_manager* events)
    {
        return set_struct_field<F>(v, field, events);
    }
};

template <class T>
std::unique_ptr<isettings_serializer> make_settings_serializer(event_manager* events)
{
    return std::make_unique<settings_serializer<T>>(events);
}

} // namespace zar::core

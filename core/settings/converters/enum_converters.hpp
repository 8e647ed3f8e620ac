#pragma once

#include "core/diagnostics/event_level.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/options/invalid_option.hpp"
#include "core/options/option_table.hpp"
#include "core/settings/converters/from_value.hpp"
#include "core/settings/field_codec.hpp"
#include "core/settings/little_endian.hpp"
#include "core/value/value.hpp"

#include <cstdint>
#include <string>

namespace zar::core {

// An enumerated setting reads as its label. A number without a label reads "N/A" after an error
// that names it; the read goes on.
template <option_enum E>
value to_value(E stored, event_manager* events)
{
    const auto& table = options_of<E>();
    if (!table.contains(stored)) {
        events->log(invalid_option_message(stored), event_level::error);
        return value(no_option_label);
    }
    return value(table.label_of(stored));
}

// Takes a label, or a number or bool as its text ("500000" and 500000 alike). "N/A" leaves `*out`
// as it is, so a field read as "N/A" is written back unchanged.
template <option_enum E>
bool from_value(const value& v, E* out, event_manager* events)
{
    const auto text_or_none = text_of_value(v, events);
    if (!text_or_none)
        return false;
    const std::string& text = *text_or_none;
    const auto& table = options_of<E>();
    if (table.contains(text)) {
        *out = table.value_of(text);
        return true;
    }
    if (text == no_option_label)
        return true;
    return refuse_value(events, invalid_option_message(text));
}

template <option_enum E>
struct field_codec<E> {
    static value read(const std::uint8_t* field, event_manager* events)
    {
        return to_value<E>(load_le<E>(field), events);
    }

    static bool write(const value& v, std::uint8_t* field, event_manager* events)
    {
        E number = load_le<E>(field);
        if (!from_value<E>(v, &number, events))
            return false;
        store_le(field, number);
        return true;
    }
};

} // namespace zar::core

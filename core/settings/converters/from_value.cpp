/*
 * Holds the two helpers converters share: one logs a refusal and yields false, the other turns a
 * scalar into text.
 */
#include "core/settings/converters/from_value.hpp"

#include "core/value/value_conversions.hpp"

namespace zar::core {

bool refuse_value(event_manager* events, const std::string& message)
{
    events->log(message, event_level::error);
    return false;
}

std::optional<std::string> text_of_value(const value& v, event_manager* events)
{
    // Other kinds, such as objects, are refused here before any conversion to text.
    if (!(v.is_integer() || v.is_unsigned() || v.is_f64() || v.is_bool() || v.is_string())) {
        refuse_value(events, "Expected string");
        return std::nullopt;
    }
    return to_string(v);
}

} // namespace zar::core

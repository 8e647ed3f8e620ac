#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "core/value/value.hpp"

#include <optional>
#include <string>

namespace zar::core {

// Converts a tree value into a field's type: true with `*out` set, or false with `*out` untouched
// after one error message under the context path in force. Specialised per field type.
template <class T>
bool from_value(const value& v, T* out, event_manager* events);

// Logs why a value was refused, at error level, and gives false for the converter to return.
bool refuse_value(event_manager* events, const std::string& message);

// The text of a scalar (numbers and bools as their text), or nothing after "Expected string".
std::optional<std::string> text_of_value(const value& v, event_manager* events);

} // namespace zar::core

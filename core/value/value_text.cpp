/*
 * Renders a scalar for messages such as those of first_mismatch, putting strings in quotes so that
 * the text 'true' differs from the bool true.
 */
#include "core/value/value_text.hpp"

#include "core/value/number_range.hpp"

namespace zar::core {

std::string scalar_text(const value& v)
{
    if (const auto number = number_text(v))
        return *number;
    if (v.is_bool())
        return v.get_bool() ? "true" : "false";
    if (v.is_string())
        return "'" + v.get_string() + "'";
    if (v.has_value() && !v.is_array() && !v.is_object())
        return "null";
    return std::string();
}

} // namespace zar::core

#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>
#include <string>
#include <type_traits>

namespace zar::core {

// The error text for a written text that matches no label of a table.
inline std::string invalid_option_message(const std::string& text)
{
    return "Invalid option: " + text;
}

// The error text for a stored number that its table does not name: the number in decimal, unsigned
// in the enumeration's own width, so a 32-bit word of all ones reads 4294967295, never -1.
template <option_enum E>
std::string invalid_option_message(E value)
{
    const auto stored = static_cast<std::underlying_type_t<E>>(value);
    return invalid_option_message(std::to_string(static_cast<std::uint32_t>(stored)));
}

} // namespace zar::core

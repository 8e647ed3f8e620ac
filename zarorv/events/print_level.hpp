#pragma once

#include <cstdint>
#include <optional>

namespace zarorv {

// The environment variable that makes the event manager print events.
inline constexpr const char* printEventsVariable = "REVEDIZAZ_PRINT_EVENTS";

// The minimum severity to print, from the variable's value: a leading decimal number (blanks and a
// sign allowed, trailing text ignored) taken to its low 8 bits; empty when unset or not a number.
std::optional<uint8_t> parsePrintLevel(const char* value);

} // namespace zarorv

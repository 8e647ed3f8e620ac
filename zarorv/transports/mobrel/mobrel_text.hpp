#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarorv::mobrel {

// Splits at every separator; consecutive separators give empty parts, and the text after the last
// one, possibly empty, is the last part.
std::vector<std::string_view> splitText(std::string_view text, char separator);

// A decimal integer as the service writes it: leading white space and a sign allowed, reading stops
// at the first non-digit. Empty when no digit comes first or the number does not fit.
std::optional<long long> readDecimal(std::string_view text);

// A port as readDecimal reads it; empty outside 1 to 65535, where a cast would wrap.
std::optional<uint16_t> readPort(std::string_view text);

// A serial number as the service lists it: letters and digits, at least one.
bool isSerialText(std::string_view text);

} // namespace zarorv::mobrel

#pragma once

#include "core/settings/converters/from_value.hpp"

#include <cstdint>

namespace zar::core {

// Unsigned fields take any value that reads as a number of 0 or more (a bool as 0 or 1; NaN is
// refused) and keep its low-order bits: 300 into a u8 stores 44.
template <>
bool from_value<std::uint8_t>(const value& v, std::uint8_t* out, event_manager* events);
template <>
bool from_value<std::uint16_t>(const value& v, std::uint16_t* out, event_manager* events);
template <>
bool from_value<std::uint32_t>(const value& v, std::uint32_t* out, event_manager* events);
template <>
bool from_value<std::uint64_t>(const value& v, std::uint64_t* out, event_manager* events);

// Signed fields take integers and reals (not NaN, not bools), truncated toward zero, and keep the
// low-order bits: 40000 into an s16 stores -25536.
template <>
bool from_value<std::int8_t>(const value& v, std::int8_t* out, event_manager* events);
template <>
bool from_value<std::int16_t>(const value& v, std::int16_t* out, event_manager* events);

// Bool fields take numbers and bools: any number but 0 is true.
template <>
bool from_value<bool>(const value& v, bool* out, event_manager* events);

} // namespace zar::core

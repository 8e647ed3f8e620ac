#pragma once

#include "core/settings/addresses.hpp"
#include "core/settings/converters/from_value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zar::core {

// The text of a stored field, as the value tree shows it.
template <class T>
std::string to_value(const T& field);

// "192.168.1.10": each byte in decimal, joined by dots.
template <>
std::string to_value<ipv4_address>(const ipv4_address& field);
// "00:1b:2c:3d:4e:5f": each byte as two lower-case hex digits, joined by colons.
template <>
std::string to_value<mac_address>(const mac_address& field);

// Dotted decimal text of up to four groups, each kept modulo 256; missing groups are 0, so "10.1"
// is 10.1.0.0 and "" is 0.0.0.0. Malformed text is refused with "Invalid IPv4 address: <text>".
template <>
bool from_value<ipv4_address>(const value& v, ipv4_address* out, event_manager* events);
// The address of six pairs of hex digits (either case) joined by colons; nothing for any other text.
std::optional<mac_address> parse_mac_text(std::string_view text);

// Six hex pairs separated by colons, either case. Anything else is refused with
// "Invalid MAC address: <text>".
template <>
bool from_value<mac_address>(const value& v, mac_address* out, event_manager* events);

} // namespace zar::core

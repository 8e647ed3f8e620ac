/*
 * Converts IPv4 and MAC addresses between their bytes and the text shown in the value tree. On the
 * way in, both `from_value` specialisations hand their parser and message prefix to one shared
 * helper, which gets the text, parses it and assigns the result only when the whole text was
 * accepted. On the way out, the `to_value` specialisations build the text byte by byte. The
 * parsers log nothing themselves: an empty optional tells the helper to refuse the value.
 */
#include "core/settings/converters/address_converters.hpp"

#include "core/value/value_conversions.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zar::core {
namespace {

std::optional<ipv4_address> parse_ipv4(std::string_view text)
{
    ipv4_address address{};
    std::size_t group = 0;
    unsigned number = 0;
    bool has_digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Reducing after every digit gives the same result as reducing the whole number, and
            // keeps a long run of digits from overflowing: "300" goes 3, 30, 44.
            number = (number * 10 + static_cast<unsigned>(c - '0')) % 256;
            // A dot is accepted only after a digit, so ".1" and "1..2" are refused. The `group <
            // 3` test keeps the index within the four bytes.
            has_digits = true;
        } else if (c == '.' && has_digits && group < 3) {
            address.bytes[group++] = static_cast<std::uint8_t>(number);
            number = 0;
            has_digits = false;
        } else {
            return std::nullopt;
        }
    }
    if (!text.empty() && !has_digits)
        return std::nullopt; // a trailing dot
    // The last group has no dot after it, so it is stored here. For "10.1" the loop stored 10 and
    // this stores 1 in the second byte; empty text stores 0 in the first.
    address.bytes[group] = static_cast<std::uint8_t>(number);
    return address;
}

std::optional<unsigned> hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return std::nullopt;
}

} // namespace

std::optional<mac_address> parse_mac_text(std::string_view text)
{
    mac_address address{};
    // Six pairs and five colons make 17 characters. Checking this first keeps every index in the
    // loop inside the text.
    if (text.size() != 3 * address.bytes.size() - 1)
        return std::nullopt;
    for (std::size_t i = 0; i < address.bytes.size(); ++i) {
        const auto high = hex_digit(text[3 * i]);
        const auto low = hex_digit(text[3 * i + 1]);
        // The last pair has no colon after it; the test on `i` comes first so that position 17,
        // just past the end, is not read.
        if (!high || !low || (i + 1 < address.bytes.size() && text[3 * i + 2] != ':'))
            return std::nullopt;
        address.bytes[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return address;
}

namespace {

// Shared by both address kinds: text, parse, and refuse malformed text without touching `*out`.
template <class Address, class Parse>
bool address_from_value(const value& v, Address* out, event_manager* events, Parse parse, const char* invalid)
{
    // On failure `text_of_value` has already logged its message, so this returns without logging a
    // second one.
    const auto text = text_of_value(v, events);
    if (!text)
        return false;
    const auto address = parse(*text);
    if (!address)
        return refuse_value(events, invalid + *text);
    *out = *address;
    return true;
}

} // namespace

template <>
std::string to_value<ipv4_address>(const ipv4_address& field)
{
    std::string text;
    for (const auto byte : field.bytes) {
        // Each byte adds at least one digit, so the text is empty only before the first byte and
        // no separator leads.
        if (!text.empty())
            text += '.';
        text += std::to_string(byte);
    }
    return text;
}

template <>
std::string to_value<mac_address>(const mac_address& field)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : field.bytes) {
        if (!text.empty())
            text += ':';
        // High half first: 0x1b gives '1', then 'b'.
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

template <>
bool from_value<ipv4_address>(const value& v, ipv4_address* out, event_manager* events)
{
    return address_from_value(v, out, events, parse_ipv4, "Invalid IPv4 address: ");
}

template <>
bool from_value<mac_address>(const value& v, mac_address* out, event_manager* events)
{
    return address_from_value(v, out, events, parse_mac_text, "Invalid MAC address: ");
}

} // namespace zar::core

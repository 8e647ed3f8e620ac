/*
 * Checks that a value is a complete address text and, if not, builds the message that refuses it.
 * IPv4 text is taken apart here group by group, while MAC text counts as valid when parse_mac_text
 * gives a result.
 */
#include "core/settings/address_text.hpp"

#include "core/settings/converters/address_converters.hpp"
#include "core/value/value_text.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace zar::core {
namespace {

constexpr std::size_t ipv4_groups = 4;
constexpr std::size_t ipv4_group_digits = 3;

bool is_ipv4_group(std::string_view group)
{
    // Without the length limit "0001" would pass, since from_chars reads it as 1.
    if (group.empty() || group.size() > ipv4_group_digits)
        return false;
    std::uint8_t number = 0;
    const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), number);
    // 256 overflows the 8-bit number and sets an error; "1a" parses as 1 but stops before the end.
    return error == std::errc{} && end == group.data() + group.size();
}

bool is_ipv4_text(std::string_view text)
{
    for (std::size_t group = 0; group < ipv4_groups; ++group) {
        const std::size_t dot = text.find('.');
        const bool last = group + 1 == ipv4_groups;
        // Every group but the last needs a dot after it, and the last must have none: "1.2.3"
        // fails at its third group, "1.2.3.4.5" at its fourth.
        if (last != (dot == std::string_view::npos) || !is_ipv4_group(text.substr(0, dot)))
            return false;
        text.remove_prefix(last ? text.size() : dot + 1);
    }
    return true;
}

bool is_address_text(address_kind kind, std::string_view text)
{
    return kind == address_kind::ipv4 ? is_ipv4_text(text) : parse_mac_text(text).has_value();
}

} // namespace

std::optional<std::string> address_refusal(address_kind kind, const value& v)
{
    if (v.is_string() && is_address_text(kind, v.get_string()))
        return std::nullopt;
    const char* form = kind == address_kind::ipv4 ? "is not an IPv4 address of four numbers from 0 to 255"
                                                  : "is not a MAC address of six pairs of hex digits";
    return scalar_text(v) + " " + form;
}

} // namespace zar::core

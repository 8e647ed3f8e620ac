/*
 * Checks address_refusal, which returns nothing for a whole address and otherwise a message naming
 * the given value. It is stricter than the from_value conversion: missing IPv4 groups and numbers
 * above 255 are refused here, not filled with zeros or wrapped.
 */
#include "core/settings/address_text.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zar::core {
namespace {

struct address_case {
    address_kind kind;
    value given;
    // Null when the address is taken.
    const char* refusal;
};

const char* const not_ipv4 = " is not an IPv4 address of four numbers from 0 to 255";
const char* const not_mac = " is not a MAC address of six pairs of hex digits";

TEST(address_text, a_file_gives_only_whole_addresses)
{
    // Leading zeros pass in "010" and "000", but "0256" is refused. The low eight bits of
    // 99999999999 are 255, so a check made after narrowing would wrongly take it. Texts are quoted
    // in the message; numbers and booleans appear bare.
    const address_case cases[] = {
        {address_kind::ipv4, value("10.0.0.1"), nullptr},
        {address_kind::ipv4, value("255.255.255.255"), nullptr},
        {address_kind::ipv4, value("010.000.0.1"), nullptr},
        {address_kind::ipv4, value("256.0.0.1"), "'256.0.0.1'"},
        {address_kind::ipv4, value("99999999999.0.0.1"), "'99999999999.0.0.1'"},
        {address_kind::ipv4, value("0256.0.0.1"), "'0256.0.0.1'"},
        {address_kind::ipv4, value("1.2.3"), "'1.2.3'"},
        {address_kind::ipv4, value("1.2.3.4.5"), "'1.2.3.4.5'"},
        {address_kind::ipv4, value("1..2.3"), "'1..2.3'"},
        {address_kind::ipv4, value("1.2.3.4."), "'1.2.3.4.'"},
        {address_kind::ipv4, value("+1.2.3.4"), "'+1.2.3.4'"},
        {address_kind::ipv4, value("1.2.3.4 "), "'1.2.3.4 '"},
        {address_kind::ipv4, value(""), "''"},
        {address_kind::ipv4, value(std::uint64_t{5}), "5"},
        {address_kind::mac, value("00:1b:2C:3d:4e:5f"), nullptr},
        {address_kind::mac, value("0:1b:2c:3d:4e:5f"), "'0:1b:2c:3d:4e:5f'"},
        {address_kind::mac, value("00:1b:2c:3d:4e"), "'00:1b:2c:3d:4e'"},
        {address_kind::mac, value("00-1b-2c-3d-4e-5f"), "'00-1b-2c-3d-4e-5f'"},
        {address_kind::mac, value("00:1b:2c:3d:4e:5g"), "'00:1b:2c:3d:4e:5g'"},
        {address_kind::mac, value(true), "true"},
    };
    for (const address_case& c : cases) {
        const std::optional<std::string> refusal = address_refusal(c.kind, c.given);
        if (c.refusal == nullptr) {
            // The message is streamed only when the expectation fails, which is when a refusal
            // exists to dereference.
            EXPECT_FALSE(refusal.has_value()) << *refusal;
            continue;
        }
        const std::string expected = c.refusal + std::string(c.kind == address_kind::ipv4 ? not_ipv4 : not_mac);
        // The fallback text makes a wrongly accepted address fail as a plain string mismatch
        // instead of reading an empty optional.
        EXPECT_EQ(refusal.value_or("taken"), expected);
    }
}

} // namespace
} // namespace zar::core

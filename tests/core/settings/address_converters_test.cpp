/*
 * Checks the conversion of setting values to IPv4 and MAC addresses and back to text. Tables of
 * inputs go through check_addresses, which calls from_value with a prefilled output and a
 * recording log: an accepted input stores its address and logs nothing, a refused one leaves the
 * output alone and logs one error. The last test covers to_value and feeds its MAC text back
 * through from_value.
 */
#include "core/settings/converters/address_converters.hpp"
#include "tests/core/settings/fixtures.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
namespace {

// The element is a valid address by itself, so a refusal can only come from the value being a
// list.
value list_of_one_address()
{
    value list;
    list = value::array_type{value("10.0.0.1")};
    return list;
}

template <class Address>
struct converter_address_case {
    value input;
    std::optional<Address> stored; // none: refused
    std::string message;           // logged when refused
};

// The untouched address must differ from every stored one in the table; otherwise an accepted case
// would pass even if nothing was written.
template <class Address>
void check_addresses(const std::vector<converter_address_case<Address>>& cases, const Address& untouched)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // A fresh event manager and recorder for each case keep earlier errors out of the entry
        // count.
        event_manager events;
        fixtures::log_recorder log(events);
        Address out = untouched;
        const bool written = from_value<Address>(cases[i].input, &out, &events);
        EXPECT_EQ(written, cases[i].stored.has_value());
        EXPECT_EQ(out, cases[i].stored.value_or(untouched));
        if (written) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            // An assertion, not an expectation, because the lines below index the first entry. Its
            // failure leaves this helper, so the remaining cases are not run.
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, cases[i].message);
            EXPECT_EQ(log.entries[0].second, event_level::error);
        }
    }
}

ipv4_address ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return {{a, b, c, d}};
}

TEST(address_converters, ipv4_text_is_dotted_decimal_with_missing_groups_zero)
{
    const auto bad = [](const std::string& text) { return "Invalid IPv4 address: " + text; };
    check_addresses<ipv4_address>({{value("10.0.0.1"), ip(10, 0, 0, 1), ""},
                                   {value("192.168.1.10"), ip(0xC0, 0xA8, 0x01, 0x0A), ""},
                                   {value("300.1.1.1"), ip(44, 1, 1, 1), ""},
                                   {value("10.1"), ip(10, 1, 0, 0), ""},
                                   {value(""), ip(0, 0, 0, 0), ""},
                                   {value(std::uint64_t{7}), ip(7, 0, 0, 0), ""},
                                   {value("10.0.0.1."), std::nullopt, bad("10.0.0.1.")},
                                   {value("10..0.1"), std::nullopt, bad("10..0.1")},
                                   {value(".10.0.0"), std::nullopt, bad(".10.0.0")},
                                   {value("10.0.0.1.5"), std::nullopt, bad("10.0.0.1.5")},
                                   {value("10.0.0.x"), std::nullopt, bad("10.0.0.x")},
                                   {value(" 10.0.0.1"), std::nullopt, bad(" 10.0.0.1")},
                                   {value(true), std::nullopt, bad("true")},
                                   {list_of_one_address(), std::nullopt, "Expected string"},
                                   {value(), std::nullopt, "Expected string"}},
                                  ip(1, 2, 3, 4));
}

TEST(address_converters, mac_text_is_six_hex_pairs_separated_by_colons)
{
    const auto bad = [](const std::string& text) { return "Invalid MAC address: " + text; };
    const mac_address expected{{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
    // Digits of either case are taken. "0:01B:2C:3D:4E:5F" has the right length, twelve digits and
    // five colons, so it shows that the position of each colon matters too.
    check_addresses<mac_address>({{value("00:1B:2c:3D:4e:5F"), expected, ""},
                                  {value("ff:FF:00:aA:09:90"), mac_address{{0xFF, 0xFF, 0x00, 0xAA, 0x09, 0x90}}, ""},
                                  {value("00-1B-2C-3D-4E-5F"), std::nullopt, bad("00-1B-2C-3D-4E-5F")},
                                  {value("001B2C3D4E5F"), std::nullopt, bad("001B2C3D4E5F")},
                                  {value("00:1B:2C:3D:4E:5"), std::nullopt, bad("00:1B:2C:3D:4E:5")},
                                  {value("00:1B:2C:3D:4E:5G"), std::nullopt, bad("00:1B:2C:3D:4E:5G")},
                                  {value("00:1B:2C:3D:4E:5F:"), std::nullopt, bad("00:1B:2C:3D:4E:5F:")},
                                  {value("0:01B:2C:3D:4E:5F"), std::nullopt, bad("0:01B:2C:3D:4E:5F")},
                                  {value(std::uint64_t{12}), std::nullopt, bad("12")},
                                  {list_of_one_address(), std::nullopt, "Expected string"}},
                                 mac_address{{1, 2, 3, 4, 5, 6}});
}

TEST(address_converters, stored_addresses_read_as_text_that_writes_back_the_same_bytes)
{
    EXPECT_EQ(to_value(ip(0xC0, 0xA8, 0x01, 0x0A)), "192.168.1.10");
    EXPECT_EQ(to_value(ip(0, 0, 0, 0)), "0.0.0.0");
    EXPECT_EQ(to_value(ip(255, 255, 255, 255)), "255.255.255.255");

    const mac_address stored{{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
    const std::string text = to_value(stored);
    // Each byte gives two lower-case digits, with a leading zero where needed; from_value refuses
    // a group of one digit.
    EXPECT_EQ(text, "00:1b:2c:3d:4e:5f");

    event_manager events;
    mac_address back{};
    ASSERT_TRUE(from_value(value(text.c_str()), &back, &events));
    EXPECT_EQ(back, stored);
}

} // namespace
} // namespace zar::core

/*
 * Checks the text that invalid_option_message builds from either an enumeration value or a string.
 * A value is printed as the unsigned number it stores, and a string is appended unchanged.
 */
#include "core/options/can_options.hpp"
#include "core/options/device_options.hpp"
#include "core/options/invalid_option.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace zar::core {
namespace {

// Needs no enumerators, as the message prints the number without looking for a name; it supplies
// the two-byte case.
enum class word16 : std::uint16_t {};

TEST(invalid_option_message, prints_stored_number_unsigned_in_its_own_width)
{
    // A one-byte 0xFF must come out as 255, neither as a character nor as -1. 259 must not shrink
    // to its low byte 3, and 0x80000000 must not turn negative.
    const struct {
        std::string message;
        std::string expected;
    } cases[] = {
        {invalid_option_message(static_cast<can_mode>(1)), "Invalid option: 1"},
        {invalid_option_message(static_cast<can_mode>(0xFF)), "Invalid option: 255"},
        {invalid_option_message(static_cast<word16>(0xFFFF)), "Invalid option: 65535"},
        {invalid_option_message(static_cast<toven3_linux_time_sync>(259)), "Invalid option: 259"},
        {invalid_option_message(static_cast<toven3_linux_time_sync>(0x80000000u)), "Invalid option: 2147483648"},
        {invalid_option_message(static_cast<toven3_linux_time_sync>(0xFFFFFFFFu)), "Invalid option: 4294967295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.message, c.expected);
}

TEST(invalid_option_message, quotes_unmatched_text_unchanged)
{
    EXPECT_EQ(invalid_option_message("500000.000000"), "Invalid option: 500000.000000");
    EXPECT_EQ(invalid_option_message("true"), "Invalid option: true");
    // The blanks of the input are kept, which explains the two after the colon.
    EXPECT_EQ(invalid_option_message(" auto "), "Invalid option:  auto ");
    EXPECT_EQ(invalid_option_message(""), "Invalid option: ");
}

} // namespace
} // namespace zar::core

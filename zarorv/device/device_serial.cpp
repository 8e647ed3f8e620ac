/*
 * Turns serial numbers into text and back. Text that starts with two digits, or is a single digit,
 * is read as decimal; other text must have six characters and is read as base 36. Text that fits
 * neither form gives 0.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/util/serial_number.hpp"

#include <charconv>
#include <cstdint>

namespace zarorv {
namespace {

constexpr size_t base36Length = 6;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool readsAsDecimal(const std::string& serial)
{
    return (serial.size() == 1 && isDigit(serial[0])) ||
           (serial.size() >= 2 && isDigit(serial[0]) && isDigit(serial[1]));
}

// The leading digits; 0 when they do not fit a signed 32-bit value.
uint32_t leadingDecimal(const std::string& serial)
{
    int32_t value = 0;
    // Reading stops at the first character that is no digit, so 12AB34 gives 12.
    const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value);
    return error == std::errc() ? static_cast<uint32_t>(value) : 0;
}

uint32_t base36Digit(char c)
{
    if (isDigit(c))
        return static_cast<uint32_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return static_cast<uint32_t>(c - 'a' + 10);
    return 0;
}

} // namespace

std::string Device::serialNumberToText(uint32_t serial)
{
    return zarorv::serialNumberToText(serial);
}

uint32_t Device::serialTextToNumber(const std::string& serial)
{
    if (readsAsDecimal(serial))
        return leadingDecimal(serial);
    if (serial.size() != base36Length)
        return 0;
    uint32_t value = 0;
    // Six digits reach at most 36^6 - 1 = 2176782335, which fits 32 bits. A00000 gives 10 * 36^5 =
    // 604661760.
    for (char c : serial)
        value = value * 36 + base36Digit(c);
    return value;
}

} // namespace zarorv

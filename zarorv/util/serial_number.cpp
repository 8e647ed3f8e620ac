/*
 * Turns a serial number into text, choosing decimal or base 36 by its range.
 */
#include "zarorv/util/serial_number.hpp"

namespace zarorv {
namespace {

constexpr uint32_t firstBase36 = 16796160;
constexpr uint32_t lastBase36 = 2176782335;
constexpr size_t base36Digits = 6;
constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

std::string serialNumberToText(uint32_t serial)
{
    if (serial == 0 || serial > lastBase36)
        return "0";
    if (serial < firstBase36)
        return std::to_string(serial);
    std::string text(base36Digits, '0');
    // Fills from the last digit back and keeps leading zeros: 16796161 gives "0A0001".
    for (size_t i = base36Digits; i-- > 0; serial /= 36)
        text[i] = digits[serial % 36];
    return text;
}

} // namespace zarorv

#include "zarorv/firmware/release_version.hpp"

#include "zarorv/firmware/debug_print.hpp"

#include <algorithm>
#include <string_view>

namespace zarorv::Bootloader {
namespace {

constexpr size_t versionParts = 4;

bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The four dot-separated runs of digits of the text, or false. Read by hand in one pass: a
// backtracking pattern takes minutes over a long run of digits.
bool splitVersion(std::string_view text, std::string_view (&parts)[versionParts])
{
    for (size_t i = 0; i < versionParts; ++i) {
        // The last part takes all that is left, so 1.2.3.4.5 ends with "4.5" and fails the digit
        // check.
        const size_t dot = i + 1 < versionParts ? text.find('.') : text.size();
        if (dot == std::string_view::npos)
            return false;
        parts[i] = text.substr(0, dot);
        if (!allDigits(parts[i]))
            return false;
        // No dot follows the last part, so the step is capped at the text's end.
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return true;
}

} // namespace

bool parseVersion(std::uint8_t out[4], const std::string& text)
{
    std::string_view parts[versionParts];
    if (!splitVersion(text, parts)) {
        debugPrint("Firmware version text \"" + text + "\" is not four numbers");
        return false;
    }
    for (size_t i = 0; i < versionParts; ++i)
        out[i] = parseVersionPart(std::string(parts[i]));
    return true;
}

std::uint8_t parseVersionPart(const std::string& digits)
{
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps the value at 2559 or less, so a long run cannot overflow
        // it.
        if (value > 255) {
            debugPrint("Firmware version number " + digits + " is above 255");
            return 0;
        }
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace zarorv::Bootloader

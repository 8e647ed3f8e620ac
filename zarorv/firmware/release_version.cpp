#include "zarorv/firmware/release_version.hpp"

#include "zarorv/firmware/debug_print.hpp"

#include <regex>

namespace zarorv::Bootloader {

bool parseVersion(std::uint8_t out[4], const std::string& text)
{
    static const std::regex pattern(R"((\d+).(\d+).(\d+).(\d+))", std::regex::ECMAScript);
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) {
        debugPrint("Firmware version text \"" + text + "\" is not four numbers");
        return false;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = parseVersionPart(match[i + 1].str());
    return true;
}

std::uint8_t parseVersionPart(const std::string& digits)
{
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) {
            debugPrint("Firmware version number " + digits + " is above 255");
            return 0;
        }
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace zarorv::Bootloader

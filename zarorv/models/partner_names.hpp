#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zarorv {

// A partner's name for a device whose serial ends in the given character.
struct PartnerName {
    char lastCharacter;
    const char* name;
};

// The partner's name when the serial's last character is listed (case matters), else `productName`.
std::string brandedName(std::string_view serial, std::span<const PartnerName> names, std::string productName);

} // namespace zarorv

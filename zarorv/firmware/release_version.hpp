#pragma once

#include <cstdint>
#include <string>

namespace zarorv::Bootloader {

// Reads a release version text of four dot-separated numbers into major, minor, patch and build.
bool parseVersion(std::uint8_t out[4], const std::string& text);

// The value of a run of decimal digits; a value above 255 is reported and read as 0.
std::uint8_t parseVersionPart(const std::string& digits);

} // namespace zarorv::Bootloader

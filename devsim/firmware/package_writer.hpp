#pragma once

#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zar::devsim {

// A version as a package stores it: major, minor, patch and build.
using package_version = std::array<std::uint8_t, 4>;

struct package_entry {
    std::string name;
    package_version version{};
    byte_vector data;
};

// A firmware package file: "FW", two zero bytes, the CRC-32 of the whole file taken with its own
// four bytes zero, the release version, the beta byte, then each entry as the DJB2 hash of its
// name, its version and its length, followed by its bytes. Numbers are little-endian; a version is
// one word with the major number in its top byte.
byte_vector firmware_package(const package_version& release, const std::vector<package_entry>& entries);

} // namespace zar::devsim

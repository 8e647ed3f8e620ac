#pragma once

#include "core/firmware/fw_version.hpp"
#include "tests/support/firmware/bytes.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zar::test_support {

struct package_image {
    std::string name{};
    core::fw_version version{};
    bytes data{};
    // A length other than the data's, for a broken package.
    std::optional<std::uint32_t> declared_length{};
};

struct package_spec {
    core::fw_version version{};
    std::vector<package_image> images{};
    std::array<std::uint8_t, 2> magic = {'F', 'W'};
    // Raw bytes after the entries, for a broken package.
    bytes trailing{};
};

// A firmware package file with a correct CRC, whatever else `spec` breaks. Its beta byte is the beta
// flag of `spec.version`.
bytes build_package(const package_spec& spec);

// The u32 that stores a version in a package: major in bits 31-24 down to build in bits 7-0.
std::uint32_t package_version_word(const core::fw_version& version);

// Recomputes the CRC of a package after its bytes were edited.
void seal_package(bytes& package);

} // namespace zar::test_support

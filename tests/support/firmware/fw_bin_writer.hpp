#pragma once

#include "tests/support/firmware/bytes.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zar::test_support {

struct fw_bin_entry {
    std::uint32_t key = 0;
    std::uint8_t kind = 0;
    bytes data{};
    // A length other than the data's, for a broken container.
    std::optional<std::uint32_t> declared_length{};
};

// An image entry keyed by the name's hash.
fw_bin_entry fw_bin_image(const std::string& name, bytes data, std::uint8_t kind = 0);
// A one-byte version entry.
fw_bin_entry fw_bin_byte(const std::string& name, std::uint8_t value);
// Entry 0 (key 0, kind 3); its default size makes the container reach the 128 bytes every
// container needs however small its other entries are.
fw_bin_entry fw_bin_entry0(std::size_t size = 128);

struct fw_bin_spec {
    std::string version_text = "1.2.3.4";
    std::string text = "test container";
    // In file order; a valid container holds fw_bin_entry0() somewhere among them.
    std::vector<fw_bin_entry> entries{};
    // Raw bytes after the entries.
    bytes trailing{};
};

bytes build_fw_bin(const fw_bin_spec& spec);

// A name whose DJB2 hash is 0, built once from the hash arithmetic.
const std::string& name_with_zero_hash();

} // namespace zar::test_support

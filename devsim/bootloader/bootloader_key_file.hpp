#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's bootloader key file, read and written by the simulator's own code. One entry a
// line, blank lines and lines starting with '#' ignored:
//   model <product id in decimal> <32 hex digits: the four key words, first word first>
//   data-key <8 hex digits> <8 hex digits> <8 hex digits>
//   link-patterns <16 hex digits> <16 hex digits>
namespace zar::devsim {

struct key_file_values {
    std::map<std::uint8_t, xtea_key> model_keys;
    std::optional<std::array<std::uint32_t, 3>> data_words;
    std::optional<std::array<std::array<std::uint8_t, 8>, 2>> link_patterns;

    // What the bootloader of a device of `product` holds: its model's key (20 and 57 use those of
    // 19 and 36) and the data-key words, each when the file has it.
    bootloader_keys device_keys(std::uint8_t product) const;
};

// The entries of the text; lines that are no valid entry are left out.
key_file_values parse_key_file(std::string_view text);

// The file's text for `values`, behind a comment that says what it is.
std::string key_file_text(const key_file_values& values);

// Fresh values from std::random_device: the keys of the models of `products`, the data key and
// the link patterns.
key_file_values drawn_keys(const std::vector<std::uint8_t>& products);

struct opened_key_file {
    key_file_values values;
    // The file was missing and is written now.
    bool created = false;
};

// Reads the file; a missing one is written with drawn keys for `products`, its folders made and
// only its owner allowed to read it. Throws std::runtime_error when it can be neither read nor made.
opened_key_file open_key_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& products);

} // namespace zar::devsim

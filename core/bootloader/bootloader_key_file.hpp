#pragma once

#include "core/diagnostics/event_manager.hpp"
#include "zarorv/bootloader/key_store.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

// The key setting: the secrets of the chip bootloaders, kept out of the program. A text file, one
// entry a line, blank lines and lines starting with '#' ignored:
//   model <product id in decimal> <32 hex digits: the four key words, first word first>
//   data-key <8 hex digits> <8 hex digits> <8 hex digits>
//   link-patterns <16 hex digits> <16 hex digits>     (bytes in the order they are sent)
namespace zar::core {

// <user resource dir>/config/bootloader_keys.txt
std::filesystem::path bootloader_key_file_path();

// The store the text describes. Faulty lines are skipped with a warning that names the line number,
// never its values.
std::shared_ptr<zarorv::Bootloader::KeyStore> parse_bootloader_keys(std::string_view text, event_manager& events);

// Reads the key file into the library's store (an empty store when the file is absent) and warns
// when users other than its owner may read it. True when a file was read.
bool install_bootloader_keys(const std::filesystem::path& file, event_manager& events);

} // namespace zar::core

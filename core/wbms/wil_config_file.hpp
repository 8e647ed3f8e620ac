#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zar::core {

class event_manager;

// The first 64 bytes of a manager configuration file, read before anything is sent; nothing, with
// the reason logged, for a missing, unreadable or short file. A longer file is taken with a warning.
std::optional<std::vector<std::uint8_t>> read_wil_config_file(const std::filesystem::path& file, event_manager* events);

} // namespace zar::core

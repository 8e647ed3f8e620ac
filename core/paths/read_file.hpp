#pragma once

#include "core/paths/file_bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zar::core {

// Reads the whole regular file at `path` into `out`. True only when every byte of the file was
// read; otherwise `out` is left as it was. Errors other than a missing path (access denied while
// checking the path) throw std::filesystem::filesystem_error.
bool read_file(const std::filesystem::path& path, std::vector<std::uint8_t>& out);
// The same into uninitialised memory, for files of many megabytes such as firmware packages.
bool read_file(const std::filesystem::path& path, file_bytes& out);

} // namespace zar::core

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace zar::fuzz {

// The input as a file, for readers that take a path. One file per process, rewritten each time.
std::filesystem::path writeInputFile(const std::uint8_t* data, std::size_t size);

} // namespace zar::fuzz

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zar::test_support {

using bytes = std::vector<std::uint8_t>;

void append_le32(bytes& out, std::uint32_t value);
void append(bytes& out, const bytes& more);

// Writes the bytes as the whole file and returns its path; throws when that fails.
std::filesystem::path write_bytes(const std::filesystem::path& file, const bytes& content);

} // namespace zar::test_support

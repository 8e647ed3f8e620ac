#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zar::test_support {

struct zip_entry {
    std::string name;
    std::vector<uint8_t> content;
};

// A ZIP archive of the entries in order, each stored (method 0) or deflated (method 8).
std::vector<uint8_t> zip_archive(const std::vector<zip_entry>& entries, int method);

// Offsets of the first entry's fields, in its local header and in its central directory record.
struct zip_field {
    size_t local;
    size_t central;
};
inline constexpr zip_field zip_method{8, 10};
inline constexpr zip_field zip_crc{14, 16};
inline constexpr zip_field zip_uncompressed_size{22, 24};

// Rewrites a 16- or 32-bit field of the first entry in both its headers.
void patch_first_entry(std::vector<uint8_t>& archive, zip_field field, uint32_t value, size_t width);

} // namespace zar::test_support

#pragma once

#include "core/firmware/fw_repo.hpp"
#include "core/firmware/fw_version.hpp"
#include "core/paths/file_bytes.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::core {

// One firmware package file held in memory: "FW", a CRC-32 over the file with its own four bytes
// zeroed, the package version, a beta byte and image entries {name hash, version, length, data}.
class fw_extract : public fw_repo {
public:
    // Reads and checks a package; on failure the object is left as it was.
    bool load(const std::filesystem::path& path);
    // True when the package holds at least one image.
    bool valid() const;

    bool get_file(const std::string& name, std::vector<std::uint8_t>& data) const override;
    bool get_version(const std::string& name, fw_version& version) const override;
    const fw_version& version() const override;

private:
    // Where an image's bytes lie in the file, which is kept whole rather than copied apart.
    struct image {
        std::size_t offset = 0;
        std::size_t length = 0;
        fw_version version;
    };
    using image_map = std::unordered_map<std::uint32_t, image>;

    static bool read_images(const file_bytes& file, image_map& images);
    const image* find(const std::string& name) const;

    file_bytes file_;
    image_map images_;
    fw_version version_;
};

inline constexpr std::size_t package_header_size = 13;

// Reads the first 13 bytes of a file and tells whether they start like a package (no CRC check).
bool read_package_header(const std::filesystem::path& path, std::uint8_t (&header)[package_header_size]);

// The package version a header holds (bytes 8 to 11), with `beta` from byte 12.
fw_version package_header_version(const std::uint8_t (&header)[package_header_size]);

} // namespace zar::core

#pragma once

#include "devsim/firmware/package_writer.hpp"
#include "devsim/sim/device_profile.hpp"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zar::devsim {

// How an image travels in its package: a chip image as it stands, or one inside a ZIP archive.
enum class image_form { ief, archive };

// One image of the release: the name the model's chip list gives it, the chip it is for and its
// version, one major version past what the simulated chip runs.
struct release_image {
    std::string_view name;
    std::uint8_t chip;
    app_version version;
    image_form form = image_form::ief;
};

// The firmware of one simulated model: the package's file name without ".bin", the product id its
// images and keys belong to, and its images.
struct model_firmware {
    std::string_view model;
    std::string_view key;
    std::uint8_t product;
    std::vector<release_image> images;
};

// The one release zar-devsim writes.
inline constexpr package_version simulated_release_version{2, 0, 0, 1};

// The models with firmware, in the order of zar-devsim's model list.
const std::vector<model_firmware>& simulated_firmware();
// The firmware of the named model; null for a model without it.
const model_firmware* firmware_of(std::string_view model);

// The image's bytes as its package holds them: a chip image of sixteen 2048-byte sectors (the
// SALK bootloaders' sector size, so they hold the sectors unpadded), zipped for an archive.
byte_vector release_image_bytes(const model_firmware& firmware, const release_image& image);
byte_vector release_package(const model_firmware& firmware);

// Writes <folder>/<key>.bin for every model with firmware, making the folder; the files written.
std::vector<std::filesystem::path> write_release(const std::filesystem::path& folder);

} // namespace zar::devsim

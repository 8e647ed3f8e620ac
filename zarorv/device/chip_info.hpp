#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv {

// One chip of a model whose firmware the system can update.
struct ChipInfo {
    static constexpr uint32_t archiveFormat = 1;

    uint8_t id = 0;
    // Reported from the legacy version list and checked for a needed update; false for images of
    // other hardware revisions of the same part.
    bool checkVersion = false;
    const char* name = "";
    const char* imageName = "";          // the image's name in the firmware repository
    size_t versionIndex = 0;             // the chip's entry in the device's legacy version list
    uint32_t imageFormat = 0;            // 0 an IEF image, 1 an image archive
    std::vector<const char*> imageNames; // the parts of an image kept in several entries, in order
};

} // namespace zarorv

// Chip images in the IEF format.

#include "zarorv/firmware/ief_image.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zarorv::Bootloader::IEFImage image;
    if (!image.parse(std::vector<uint8_t>(data, data + size)))
        return 0;
    image.isUniversalProduct();
    // Every sector lies inside the image's bytes.
    const auto* begin = image.data.data();
    for (const auto& [target, sector] : image.sectors)
        if (sector.data < begin || sector.data + sector.size > begin + image.data.size())
            std::abort();
    return 0;
}

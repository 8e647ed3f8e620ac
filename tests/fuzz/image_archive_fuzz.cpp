// Chip images delivered as ZIP archives.

#include "zarorv/bootloader/image_archive.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Larger claims are only opened: zeroing a gigabyte for every such input would stall the run, and
// their extraction takes the same path as a smaller one's.
constexpr uint64_t extractedLimit = uint64_t{16} << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zarorv::Bootloader::ImageArchive archive(std::vector<uint8_t>(data, data + size));
    const auto entrySize = archive.entrySize();
    if (!entrySize || *entrySize > extractedLimit)
        return 0;
    // An archive extracts the same, whole, every time.
    std::vector<uint8_t> first;
    std::vector<uint8_t> again;
    const bool extracted = archive.extract(first);
    if (extracted != archive.extract(again) || (extracted && (first.size() != *entrySize || first != again)))
        std::abort();
    return 0;
}

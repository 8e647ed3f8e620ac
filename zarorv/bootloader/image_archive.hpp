#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zarorv::Bootloader {

// A chip image delivered as a ZIP archive in memory; only its first entry is read, stored or
// deflated. Extraction checks the entry's CRC, and a claimed size over `maxEntrySize` is refused
// before anything is allocated for it.
class ImageArchive {
public:
    static constexpr uint64_t maxEntrySize = uint64_t{1} << 30;

    explicit ImageArchive(std::vector<uint8_t>&& bytes);
    ~ImageArchive();
    // The reader points at this object's stream.
    ImageArchive(const ImageArchive&) = delete;
    ImageArchive& operator=(const ImageArchive&) = delete;

    // The first entry's uncompressed size; empty when the archive could not be opened.
    std::optional<uint64_t> entrySize() const { return size; }
    bool extract(std::vector<uint8_t>& out);
    // `destination` holds entrySize() bytes.
    bool extractTo(uint8_t* destination);

    // Where the reader is in `bytes`.
    struct Stream {
        const std::vector<uint8_t>* bytes = nullptr;
        uint64_t position = 0;
    };

private:
    bool readEntry(uint8_t* destination);

    void* reader = nullptr;
    std::vector<uint8_t> bytes;
    std::optional<uint64_t> size;
    Stream stream;
    bool storedOrDeflated = false;
};

} // namespace zarorv::Bootloader

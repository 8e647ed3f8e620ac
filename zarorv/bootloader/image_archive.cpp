/*
 * Lets minizip read a ZIP archive from a byte vector by giving it file callbacks that work on a
 * `Stream`. The constructor opens the archive and reads the first entry's details, and `extract`
 * or `extractTo` then unpacks that entry. `size` is set last in the constructor, so an archive
 * that failed there leaves it empty and both methods refuse before they touch `reader`.
 */
#include "zarorv/bootloader/image_archive.hpp"

#include "zarorv/firmware/debug_print.hpp"

#include <algorithm>
#include <cstring>
#include <minizip/unzip.h>
#include <zlib.h>

namespace zarorv::Bootloader {
namespace {

using Stream = ImageArchive::Stream;

// The opaque pointer is the archive's `stream`; returning it as the file handle is what gives the
// other callbacks their position and bytes.
voidpf openMemory(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong readMemory(voidpf, voidpf handle, void* buffer, uLong count)
{
    auto& stream = *static_cast<Stream*>(handle);
    const uint64_t size = stream.bytes->size();
    const uint64_t available = stream.position < size ? size - stream.position : 0;
    const auto n = static_cast<uLong>(std::min<uint64_t>(count, available));
    if (n == 0)
        return 0;
    std::memcpy(buffer, stream.bytes->data() + stream.position, n);
    stream.position += n;
    return n;
}

uLong writeMemory(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T tellMemory(voidpf, voidpf handle)
{
    return static_cast<Stream*>(handle)->position;
}

long seekMemory(voidpf, voidpf handle, ZPOS64_T offset, int origin)
{
    auto& stream = *static_cast<Stream*>(handle);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = stream.position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = stream.bytes->size();
    // Compares with the room left instead of adding first, so a huge offset cannot wrap around. In
    // 100 bytes with the base at 90, an offset of 10 is accepted and 11 is refused. From the end
    // only 0 fits, as offsets are unsigned.
    if (offset > stream.bytes->size() - std::min<uint64_t>(base, stream.bytes->size()))
        return -1;
    stream.position = base + offset;
    return 0;
}

int closeMemory(voidpf, voidpf)
{
    return 0;
}

int memoryError(voidpf, voidpf)
{
    return 0;
}

void printCode(int code)
{
    debugPrint("The fw.bin is malformed (code " + std::to_string(code) + ")");
}

} // namespace

ImageArchive::ImageArchive(std::vector<uint8_t>&& archive) : bytes(std::move(archive))
{
    stream.bytes = &bytes;
    zlib_filefunc64_def functions{openMemory, readMemory,  writeMemory, tellMemory,
                                  seekMemory, closeMemory, memoryError, &stream};
    reader = unzOpen2_64("memory", &functions);
    if (!reader) {
        printCode(19);
        return;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(reader, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > maxEntrySize) {
        printCode(20);
        return;
    }
    // Other methods would be handed out raw by the reader, unchecked.
    storedOrDeflated = info.compression_method == 0 || info.compression_method == Z_DEFLATED;
    size = info.uncompressed_size;
}

ImageArchive::~ImageArchive()
{
    if (reader)
        unzClose(reader);
}

bool ImageArchive::extract(std::vector<uint8_t>& out)
{
    if (!size)
        return false;
    out.assign(*size, 0);
    return extractTo(out.data());
}

bool ImageArchive::extractTo(uint8_t* destination)
{
    if (!size)
        return false;
    if (!storedOrDeflated || unzOpenCurrentFile(reader) != UNZ_OK) {
        printCode(21);
        return false;
    }
    // The result is kept rather than returned at once, so that the entry is closed below even
    // after a failed read.
    const bool whole = readEntry(destination);
    // Closing checks the CRC once the whole entry was read.
    if (unzCloseCurrentFile(reader) != UNZ_OK || !whole) {
        printCode(22);
        return false;
    }
    return true;
}

bool ImageArchive::readEntry(uint8_t* destination)
{
    // Pieces of 16 MiB fit the reader's unsigned count and int result. An entry of 40 MiB takes at
    // least three reads, of 16, 16 and 8 MiB; a read of 0 before the end means less data than
    // claimed.
    constexpr uint64_t chunk = uint64_t{1} << 24;
    for (uint64_t done = 0; done < *size;) {
        const auto request = static_cast<unsigned>(std::min(chunk, *size - done));
        const int read = unzReadCurrentFile(reader, destination + done, request);
        if (read <= 0)
            return false;
        done += static_cast<uint64_t>(read);
    }
    return true;
}

} // namespace zarorv::Bootloader

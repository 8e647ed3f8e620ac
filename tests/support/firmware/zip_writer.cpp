/*
 * Builds a ZIP archive with minizip in a temporary folder and returns its bytes, which a test can
 * then alter. Patching writes one value to both the local and the central header of the first
 * entry, so the two copies agree.
 */
#include "tests/support/firmware/zip_writer.hpp"

#include "tests/support/temp_folder.hpp"

#include <fstream>
#include <iterator>
#include <minizip/zip.h>
#include <stdexcept>
#include <zlib.h>

namespace zar::test_support {
namespace {

// Writes the low width bytes, lowest first: 0x0102 with width 2 becomes 02 01. An offset past the
// end throws.
void store(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

size_t central_directory(const std::vector<uint8_t>& bytes)
{
    // The first match counts, so nothing before the directory may contain this signature.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2)
            return i;
    throw std::runtime_error("no central directory");
}

} // namespace

std::vector<uint8_t> zip_archive(const std::vector<zip_entry>& entries, int method)
{
    const temp_folder folder;
    const auto path = (folder.path() / "archive.zip").string();
    zipFile file = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!file)
        throw std::runtime_error("zipOpen64 failed");
    for (const auto& entry : entries) {
        const zip_fileinfo info{};
        const int level = method == 0 ? 0 : Z_BEST_COMPRESSION;
        if (zipOpenNewFileInZip64(file, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0) !=
                ZIP_OK ||
            zipWriteInFileInZip(file, entry.content.data(), unsigned(entry.content.size())) != ZIP_OK ||
            zipCloseFileInZip(file) != ZIP_OK)
            throw std::runtime_error("writing a zip entry failed");
    }
    // Closing writes the central directory, so it must precede reading the file back.
    zipClose(file, nullptr);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void patch_first_entry(std::vector<uint8_t>& archive, zip_field field, uint32_t value, size_t width)
{
    // The first entry's local header starts the archive, so its field offset needs no base.
    store(archive, field.local, value, width);
    store(archive, central_directory(archive) + field.central, value, width);
}

} // namespace zar::test_support

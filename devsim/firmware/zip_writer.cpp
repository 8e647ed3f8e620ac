/*
 * Makes a ZIP archive in memory by way of a temporary file. The scratch file is created first,
 * minizip writes the archive over it by path, and the finished bytes are read back. Its destructor
 * removes the file on success and on a throw alike.
 */
#include "devsim/firmware/zip_writer.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <minizip/zip.h>
#include <stdexcept>
#include <unistd.h>
#include <zlib.h>

namespace zar::devsim {
namespace {

// minizip writes to a path: the archive goes through a file of its own, removed afterwards.
class scratch_file {
public:
    scratch_file()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "zar-devsim-XXXXXX").string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0)
            throw std::runtime_error("cannot make a scratch file for a ZIP archive");
        ::close(descriptor);
        // mkstemp has replaced the X's in pattern with the name it chose, so the path can be taken
        // only now.
        path = pattern;
    }
    ~scratch_file() { std::remove(path.c_str()); }
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    std::string path;
};

} // namespace

byte_vector zip_of(const std::string& entry_name, byte_view content)
{
    const scratch_file scratch;
    zipFile file = zipOpen64(scratch.path.c_str(), APPEND_STATUS_CREATE);
    if (!file)
        throw std::runtime_error("cannot open a ZIP archive for writing");
    // All zero, so the entry carries no current time and the archive does not vary with the clock.
    const zip_fileinfo info{};
    const bool written = zipOpenNewFileInZip64(file, entry_name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                               Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
                         zipWriteInFileInZip(file, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK &&
                         zipCloseFileInZip(file) == ZIP_OK;
    // zipClose comes first in the condition so that it runs even after a failed write; it frees
    // the handle and writes the archive's directory, without which the file could not be read.
    if (zipClose(file, nullptr) != ZIP_OK || !written)
        throw std::runtime_error("cannot write the ZIP archive of " + entry_name);
    std::ifstream in(scratch.path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace zar::devsim

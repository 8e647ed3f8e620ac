/*
 * Appends bytes and little-endian numbers to a buffer and writes a buffer to a file, as the
 * building blocks of firmware fixtures.
 */
#include "tests/support/firmware/bytes.hpp"

#include <fstream>
#include <stdexcept>

namespace zar::test_support {

void append_le32(bytes& out, std::uint32_t value)
{
    // The lowest byte goes first: 0x12345678 is appended as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append(bytes& out, const bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

std::filesystem::path write_bytes(const std::filesystem::path& file, const bytes& content)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // A failed open leaves the stream in a failed state, so this one test covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write fixture " + file.string());
    return file;
}

} // namespace zar::test_support

/*
 * Loads a firmware package into memory, checks it, and indexes its images by name hash so that
 * lookups copy straight from the kept file bytes. load builds everything in locals and moves it
 * into the members only after all checks pass. The two free functions at the end read just the
 * header, which lets a folder scan identify packages without loading them.
 */
#include "core/firmware/fw_extract.hpp"

#include "core/firmware/fw_hash.hpp"
#include "core/paths/read_file.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace zar::core {
namespace {

constexpr std::size_t crc_offset = 4;
constexpr std::size_t version_offset = 8;
constexpr std::size_t entry_header_size = 12;

bool has_magic(const std::uint8_t* bytes)
{
    return bytes[0] == 'F' && bytes[1] == 'W';
}

// Bits 31-24 major down to 7-0 build.
fw_version version_at(const std::uint8_t* bytes)
{
    // The casts keep the low eight bits of each shift: 0x01020304 gives 1.2.3.4. The beta flag is
    // not part of this word and keeps its default.
    const std::uint32_t word = zarorv::wire::loadU32(bytes);
    fw_version v;
    v.major = static_cast<std::uint8_t>(word >> 24);
    v.minor = static_cast<std::uint8_t>(word >> 16);
    v.patch = static_cast<std::uint8_t>(word >> 8);
    v.build = static_cast<std::uint8_t>(word);
    return v;
}

bool holds_package_header(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size >= package_header_size;
}

bool crc_matches(file_bytes& file)
{
    const std::uint32_t stored = zarorv::wire::loadU32(file.data() + crc_offset);
    // The stored value must be read before this line wipes it. The buffer stays zeroed there, so
    // the check works only once on the same bytes.
    std::memset(file.data() + crc_offset, 0, 4);
    return crc32(0, file.data(), static_cast<std::uint32_t>(file.size())) == stored;
}

} // namespace

bool fw_extract::load(const std::filesystem::path& path)
{
    if (!holds_package_header(path))
        return false;
    file_bytes file;
    if (!read_file(path, file) || file.size() < package_header_size || !has_magic(file.data()))
        return false;
    // The format counts in 32 bits; a larger file cannot be a package.
    if (file.size() > UINT32_MAX || !crc_matches(file))
        return false;
    image_map images;
    if (!read_images(file, images))
        return false;
    images_ = std::move(images);
    // The version has to be read before `file` is moved away on the next line.
    version_ = version_at(file.data() + version_offset);
    file_ = std::move(file);
    return true;
}

bool fw_extract::read_images(const file_bytes& file, image_map& images)
{
    // A file of just the header has no entries and still loads, but valid() is then false.
    std::size_t offset = package_header_size;
    while (offset < file.size()) {
        // Compared as what remains, so a huge length cannot wrap past the check.
        const std::size_t remaining = file.size() - offset;
        if (remaining < entry_header_size)
            return false;
        const std::uint8_t* header = file.data() + offset;
        const std::uint32_t length = zarorv::wire::loadU32(header + 8);
        // In a 40-byte file the first entry starts at 13, leaving 27 bytes, so its data may take
        // up to 15. With exactly 15 the next offset is 40 and the loop ends.
        if (length > remaining - entry_header_size)
            return false;
        // If a hash occurs twice, the later entry replaces the earlier one.
        images.insert_or_assign(zarorv::wire::loadU32(header),
                                image{offset + entry_header_size, length, version_at(header + 4)});
        offset += entry_header_size + length;
    }
    return true;
}

bool fw_extract::valid() const
{
    return !images_.empty();
}

const fw_extract::image* fw_extract::find(const std::string& name) const
{
    // Names are not stored, so an image is found by its hash alone.
    const auto found = images_.find(djb2(name));
    return found == images_.end() ? nullptr : &found->second;
}

bool fw_extract::get_file(const std::string& name, std::vector<std::uint8_t>& data) const
{
    const image* found = find(name);
    if (found == nullptr)
        return false;
    // read_images has already checked that this range lies inside the file.
    const auto first = file_.begin() + static_cast<std::ptrdiff_t>(found->offset);
    data.assign(first, first + static_cast<std::ptrdiff_t>(found->length));
    return true;
}

bool fw_extract::get_version(const std::string& name, fw_version& version) const
{
    const image* found = find(name);
    if (found == nullptr)
        return false;
    version = found->version;
    return true;
}

const fw_version& fw_extract::version() const
{
    return version_;
}

bool read_package_header(const std::filesystem::path& path, std::uint8_t (&header)[package_header_size])
{
    if (!holds_package_header(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), package_header_size))
        return false;
    return has_magic(header);
}

fw_version package_header_version(const std::uint8_t (&header)[package_header_size])
{
    fw_version v = version_at(header + version_offset);
    // Any nonzero byte after the version word means beta.
    v.beta = header[version_offset + 4] != 0;
    return v;
}

} // namespace zar::core

/*
 * Builds a firmware package in memory: a 13-byte header, then 12 bytes of hash, version and length
 * before each entry's data. The checksum is filled in last, because it covers everything else.
 */
#include "devsim/firmware/package_writer.hpp"

#include "devsim/firmware/package_hashes.hpp"

namespace zar::devsim {
namespace {

constexpr std::size_t crc_offset = 4;

void put_version(byte_vector& out, const package_version& version)
{
    // {2, 0, 0, 1} becomes 0x02000001; the casts keep a major number of 128 or more out of the
    // sign bit of int.
    put_u32(out, static_cast<std::uint32_t>(version[0]) << 24 | static_cast<std::uint32_t>(version[1]) << 16 |
                     static_cast<std::uint32_t>(version[2]) << 8 | version[3]);
}

} // namespace

byte_vector firmware_package(const package_version& release, const std::vector<package_entry>& entries)
{
    byte_vector out{'F', 'W', 0, 0, 0, 0, 0, 0};
    put_version(out, release);
    out.push_back(0); // not a beta
    for (const auto& entry : entries) {
        put_u32(out, image_name_hash(entry.name));
        put_version(out, entry.version);
        put_u32(out, static_cast<std::uint32_t>(entry.data.size()));
        put_bytes(out, entry.data);
    }
    const std::uint32_t crc = package_crc32(out);
    for (std::size_t i = 0; i < 4; ++i)
        out[crc_offset + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return out;
}

} // namespace zar::devsim

/*
 * Serialises a package description into bytes: an 8-byte header, the version word and beta byte,
 * then for each image its name hash, version word, length and data. The CRC is filled in last,
 * because it covers the whole buffer.
 */
#include "tests/support/core/firmware/package_writer.hpp"

#include "core/firmware/fw_hash.hpp"

namespace zar::test_support {

std::uint32_t package_version_word(const core::fw_version& version)
{
    return static_cast<std::uint32_t>(version.major) << 24 | static_cast<std::uint32_t>(version.minor) << 16 |
           static_cast<std::uint32_t>(version.patch) << 8 | version.build;
}

void seal_package(bytes& package)
{
    // The CRC is computed with its own four bytes at zero, so sealing a package again without
    // edits gives the same bytes.
    for (std::size_t i = 4; i < 8; ++i)
        package[i] = 0;
    const std::uint32_t crc = core::crc32(0, package.data(), static_cast<std::uint32_t>(package.size()));
    for (std::size_t i = 0; i < 4; ++i)
        package[4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

bytes build_package(const package_spec& spec)
{
    bytes out = {spec.magic[0], spec.magic[1], 0, 0, 0, 0, 0, 0};
    append_le32(out, package_version_word(spec.version));
    out.push_back(spec.version.beta ? 1 : 0);
    for (const auto& image : spec.images) {
        append_le32(out, core::djb2(image.name));
        append_le32(out, package_version_word(image.version));
        append_le32(out, image.declared_length.value_or(static_cast<std::uint32_t>(image.data.size())));
        append(out, image.data);
    }
    append(out, spec.trailing);
    seal_package(out);
    return out;
}

} // namespace zar::test_support

/*
 * Lays out a chip image in one pass: a 6-byte header, then 9 bytes of sector header before each
 * sector's data, so two sectors of 2048 bytes make 4120.
 */
#include "devsim/firmware/ief_writer.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint8_t ief_magic = 0xAA;

} // namespace

byte_vector ief_image(app_version version, std::uint8_t product, std::uint8_t chip,
                      const std::vector<ief_sector>& sectors)
{
    byte_vector out{ief_magic, version.major, version.minor, product, chip, 0};
    for (const auto& sector : sectors) {
        out.push_back(ief_magic);
        put_u32(out, sector.target);
        put_u32(out, static_cast<std::uint32_t>(sector.data.size()));
        put_bytes(out, sector.data);
    }
    return out;
}

} // namespace zar::devsim

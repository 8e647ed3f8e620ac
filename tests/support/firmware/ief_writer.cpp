/*
 * Serialises an image as six header bytes, the config, the sectors with their 32-bit fields in
 * little-endian order, and any trailing bytes.
 */
#include "tests/support/firmware/ief_writer.hpp"

namespace zar::test_support {

bytes build_ief(const ief_spec& spec)
{
    // The config's length has one byte, so it must not exceed 255.
    bytes out = {spec.magic,   spec.major, spec.minor,
                 spec.product, spec.chip,  static_cast<std::uint8_t>(spec.config.size())};
    append(out, spec.config);
    for (const auto& sector : spec.sectors) {
        out.push_back(sector.magic);
        append_le32(out, sector.target);
        append_le32(out, sector.declared_length.value_or(static_cast<std::uint32_t>(sector.data.size())));
        append(out, sector.data);
    }
    append(out, spec.trailing);
    return out;
}

} // namespace zar::test_support

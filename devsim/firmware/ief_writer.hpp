#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <vector>

namespace zar::devsim {

// One sector of a chip image: where it goes and its bytes.
struct ief_sector {
    std::uint32_t target = 0;
    byte_vector data;
};

// A chip image: the header 0xAA, version major and minor, product id, chip id and an empty
// configuration block, then each sector as 0xAA, its target and its length (little-endian) and
// its bytes.
byte_vector ief_image(app_version version, std::uint8_t product, std::uint8_t chip,
                      const std::vector<ief_sector>& sectors);

} // namespace zar::devsim

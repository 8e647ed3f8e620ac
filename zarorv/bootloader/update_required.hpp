#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/firmware/fw_repo.hpp"

namespace zarorv::Bootloader {

// Whether a chip the device checks runs a major or minor version other than its image's in the
// repository (older or newer alike). Chips it does not check or report, and images without a
// version, do not count.
bool updateRequired(Device& device, const FWRepo& repo);

} // namespace zarorv::Bootloader

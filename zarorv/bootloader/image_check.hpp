#pragma once

#include "zarorv/device/bootloader_phases.hpp"
#include "zarorv/device/chip_info.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/firmware/fw_repo.hpp"

namespace zarorv::Bootloader {

// Loads the image that the phase's chip communication would send and checks it as that
// conversation will, sending nothing: present, readable, made for this product and chip, and whole.
// A run checks every image it will send before the device leaves its application.
bool checkImage(Device& device, const FlashPhase& phase, const ChipInfo& chip, const FWRepo& repo);

} // namespace zarorv::Bootloader

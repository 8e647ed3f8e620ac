#pragma once

#include "zarorv/bootloader/chip_communication.hpp"
#include "zarorv/device/bootloader_phases.hpp"
#include "zarorv/device/chip_info.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace zarorv::Bootloader {

// Makes the chip communication a Flash phase asks for; the run takes it through this seam.
using ChipCommunicationFactory =
    std::function<std::unique_ptr<ChipCommunication>(Device&, const FlashPhase&, const ChipInfo&)>;

// Copies the device's chip list entry with that id into `out`; false when there is none.
bool findChipInfo(Device& device, uint8_t chip, ChipInfo& out);

// The conversation of the phase's programming type, given the device and a copy of the chip's
// entry; empty, with a line, for a type this library does not speak.
std::unique_ptr<ChipCommunication> makeChipCommunication(Device& device, const FlashPhase& phase, const ChipInfo& chip);

} // namespace zarorv::Bootloader

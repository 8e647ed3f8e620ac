#pragma once

#include "zarorv/device/bootloader_pipeline.hpp"
#include "zarorv/device/device.hpp"

#include <cstdint>
#include <vector>

// What the Tesk-Morvane and Tesk-Morvane 2 share: their component-version report and the
// pipeline built from it.
namespace zarorv::MorvaneVersions {

inline constexpr uint8_t usbChip = 0x58;
// How long the device takes to settle after its application started.
inline constexpr uint64_t settleMs = 3000;

// The chip versions, read again first when `refresh` is set. A device without component versions
// reports its main chip (`mainChip`) and its USB chip from the legacy version list.
std::vector<VersionReport> report(Device& device, bool refresh, uint8_t mainChip);

// Flashes every reported chip with the raw application conversation, then starts the main chip
// (the USB chip when there is none); empty when neither is reported.
BootloaderPipeline pipelineFor(const std::vector<VersionReport>& reports);

} // namespace zarorv::MorvaneVersions

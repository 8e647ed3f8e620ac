#pragma once

#include "zarorv/device/device.hpp"

namespace zarorv::Bootloader {

inline constexpr const char* connectingText = "Connecting to the device...";

// Checks that the restarted device talks again: its reset-status flag has to rise after 0x07 1 and
// 0xA7 0x10, then fall after 0x07 0 and 0xA7 0x04, each within 5 s on the bootloader clock. A flag
// that answers but does not toggle passes with a line; a device that answers neither wait fails.
bool verifyConnection(Device& device, const Device::OpenHandler& handler);

// Ends a run: "Connecting to the device...", then the connection check when a chip was flashed.
bool completeFlash(Device& device, const Device::OpenHandler& handler, bool flashedAny);

} // namespace zarorv::Bootloader

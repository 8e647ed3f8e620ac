#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::devsim {

inline constexpr std::uint8_t chip_bootloader_command = 0x83;

// A chip's command bootloader, reached through device command 0x83 [chip][command][data]. It
// answers raw and unframed, a fixed number of bytes per command: [command][1 processed][0x77
// accepted, for the commands that have it][data]. 0x02 restarts the device into the bootloader
// and 0x01 into the application, unanswered; 0xAD tells the mode (0xAF application, 0xFE
// bootloader) and 0xAF the readiness. Sector data (0x14) comes in two parts, the first of 1031
// bytes unanswered, enciphered under the key value's data key. None while the device has no
// command bootloader.
std::optional<std::vector<delivery>> answer_chip_command(bootloader_device& device, byte_view arguments);

} // namespace zar::devsim

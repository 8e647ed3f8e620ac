#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/wire/host_command.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::devsim {

inline constexpr std::uint8_t enter_bootloader_command = 0xA0;

// What a device with a bootloader answers beyond its other commands: 0xA0 restarts it into the
// bootloader and extended command 0x1C into the application, both unanswered; 0xA2 answers a
// challenge; extended command 0x1B takes an update step. None for every other command.
std::optional<std::vector<delivery>> bootloader_answer(bootloader_device& device, std::uint32_t serial,
                                                       const host_command& command);

} // namespace zar::devsim

#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/bootloader/salk_stream.hpp"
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

// Whether `chip` is reached through the device's SALK bootloader link.
bool is_salk_chip(bootloader_device& device, std::uint8_t chip);

// The SALK bootloader's answer to `frame` on a device of `device_type`; a chip told to start its
// application restarts the device once the answer is out.
std::vector<delivery> salk_frame_answer(bootloader_device& device, std::uint32_t serial, std::uint32_t device_type,
                                        const salk_frame& frame);

} // namespace zar::devsim

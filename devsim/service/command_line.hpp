#pragma once

#include "devsim/sim/fault_dice.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zar::devsim {

// One simulated device asked for on the command line, as "model:serial".
struct device_choice {
    std::string model;
    std::string serial;

    bool operator==(const device_choice&) const = default;
};

// What zar-devsim was asked to do.
struct command_line {
    std::vector<device_choice> devices;
    std::uint16_t port = 26741;
    // Where the SFP carriers are served as HID devices; required once an SFP model is asked for.
    std::string hid_socket;
    bool help = false;
    // Off unless asked for.
    chance_faults faults;
    std::optional<std::chrono::milliseconds> byte_by_byte;
    // The bootloader key file the devices' bootloaders hold the keys of; made when missing.
    std::optional<std::string> bootloader_keys;
    // Writes the firmware packages into this folder and ends, serving nothing.
    std::optional<std::string> write_firmware;

    bool faulty() const { return faults.any() || byte_by_byte.has_value(); }
};

// Reads the arguments after the program name. Throws std::invalid_argument, with a message for the
// user, for an unknown option, a missing or malformed value, or no device at all (unless it only
// writes firmware).
command_line parse_command_line(const std::vector<std::string_view>& arguments);

std::string usage_text();

} // namespace zar::devsim

#pragma once

#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zar::devsim {

// A firmware version as the command processor reports it.
struct app_version {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};

// One entry of the component-version list: a chip and the firmware it runs.
struct component_version {
    bool valid = true;
    std::uint8_t extra = 0;
    std::uint8_t variant = 0;
    std::uint32_t identifier = 0; // the chip id
    std::uint32_t version = 0;
    std::uint32_t version_extra = 0;
};

// The logical disk a device reports to 0xBB.
struct logical_disk {
    bool connected = true;
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::uint32_t value3 = 0;
};

// How a device answers one of the settings commands: taken (1), refused (0) or not at all.
enum class command_answer { accept, refuse, ignore };

// What a simulated device is: its identity and the versions it reports.
struct device_profile {
    std::string serial; // as the host shows it, for example "TV1234"
    std::string model;  // product name, for people reading test output
    std::uint32_t type = 0; // device-type id of the model it plays; the host finds it from the serial
    std::array<std::uint8_t, 6> mac{};
    std::string pcb_serial; // up to 16 characters
    // Answered to 0xA3; an empty slot is a chip the device does not have.
    std::vector<std::optional<app_version>> versions;
    // Answered to 0xA9; a device without one leaves the command unanswered.
    std::optional<app_version> further_version;
    // Answered to extended command 0x1A; a device without any leaves it unanswered.
    std::vector<component_version> components;
    // Answered to 0xC7: the raw settings block, behind a header with structure version 5.
    byte_vector settings;
    // The settings reply's response code: 0 read, 7 defaults applied, any other a failure.
    std::uint8_t settings_response = 0;
    // What 0xA8 restores in place of `settings`.
    byte_vector default_settings;
    // 0xA4 writes `settings` (only a well-formed block of the same length), 0xA6 saves them and
    // 0xA8 restores the defaults; each only when the device accepts that command.
    command_answer settings_write = command_answer::accept;
    command_answer settings_save = command_answer::accept;
    command_answer settings_restore = command_answer::accept;
    // A device that leaves 0xBC unanswered is silent to the host's heartbeat.
    bool answers_status_request = true;
    // Answered to 0xBB; a device without a logical disk leaves it unanswered.
    std::optional<logical_disk> disk;
    // Answered to the client id request; a device that gives no id answers without one.
    std::optional<std::uint32_t> client_id;
    // The status answered to network lock and release requests; none leaves them unanswered.
    std::optional<std::int32_t> mutex_response = 0;
    // Some models ignore the checksum byte of the host's short packets.
    bool verifies_checksum = true;
};

} // namespace zar::devsim

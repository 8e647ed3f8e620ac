#pragma once

#include "devsim/bootloader/bootloader_faults.hpp"
#include "devsim/bootloader/chip_link_faults.hpp"
#include "devsim/bootloader/salk_memory.hpp"
#include "devsim/bootloader/sim_xtea.hpp"
#include "devsim/bootloader/update_request.hpp"
#include "devsim/sim/device_profile.hpp"
#include "devsim/sim/sim_clock.hpp"
#include "devsim/wire/byte_order.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zar::devsim {

// The firmware a device runs: its application, or the bootloader that flashes it.
enum class device_mode { application, bootloader };

// The secrets a device's bootloader shares with the host, as plain values the test hands over.
struct bootloader_keys {
    // The key of the device's model; without one, challenges go unanswered.
    std::optional<xtea_key> model_key;
    // The three words after the serial number in the data key and the value key.
    std::optional<std::array<std::uint32_t, 3>> data_words;

    // The serial number (or key value) followed by the data words, which must be set.
    xtea_key serial_key(std::uint32_t serial) const;
};

// How the programming agent paces its long steps.
struct update_script {
    // A Start is answered pending and finishes at this poll, with progress rising to its total;
    // 0 answers it ok at once.
    std::size_t start_polls = 3;
    // A ValidateComponent is answered pending and ok this much later, unpolled.
    std::chrono::milliseconds validate_delay{20};
};

// What one chip holds and what it was told.
struct chip_memory {
    // Every byte written, at its offset; bytes between writes read 0xFF, as erased flash.
    byte_vector image;
    // The total of the last Start, and whether a transfer is under way since then.
    std::uint32_t announced = 0;
    bool transfer = false;
    // WriteData requests taken since the last Start, refused ones included.
    std::size_t writes = 0;
    std::optional<std::array<std::uint8_t, 4>> package_version;
    std::optional<app_version> firmware_version;
    bool validated = false;
    bool finalized = false;
    // The command bootloader's sectors, deciphered, by target number.
    std::map<std::uint32_t, byte_vector> sectors;
    // The first part of a sector, until its rest arrives.
    std::optional<byte_vector> sector_head;
    // The image version a raw bootloader was told (request 15).
    std::optional<app_version> announced_version;
};

// A chip that answers the raw link: the host wakes its bootloader, which then takes one request
// per write.
struct raw_bootloader_script {
    // Answers the handshake with the six bytes of the extended framing; else the plain framing's.
    bool extended = true;
    // Answered in place of the framing's own handshake answer.
    std::optional<byte_vector> handshake_answer = std::nullopt;
    // The chip id the information answer reports; the image lands under it.
    std::uint8_t chip_id = 0x52;
    // Progress reaches the image size at this poll.
    std::size_t progress_polls = 2;
};

// A chip behind the device's command 0x83, answering raw bytes.
struct command_bootloader_script {
    // Reported in the information answer; the challenge and the sector data use its keys.
    std::uint32_t key_value = 0x5A17C0DE;
};

// The step that progress polls report on: the last one answered pending.
struct pending_step {
    command_header header;
    std::size_t polls = 0;
    std::uint32_t progress = 0;
    bool finished = false;
    bool stalled = false;
};

// Everything a simulated device keeps across its restarts and across the links the host opens to
// it, with the switches a test sets.
struct bootloader_memory {
    device_mode mode = device_mode::application;
    bootloader_keys keys;
    // Chips whose sector data arrives enciphered under the data key.
    std::set<std::uint32_t> encrypting_chips;
    update_script script;
    bootloader_faults faults;
    // Set: the device's chip answers the raw link, or command 0x83.
    std::optional<raw_bootloader_script> raw;
    std::optional<command_bootloader_script> command;
    chip_link_faults chip_faults;
    // Every raw request frame and every 0x83 request's arguments, as taken.
    std::vector<byte_vector> chip_requests;
    // Progress polls since the raw bootloader's last request 6.
    std::size_t raw_progress_polls = 0;
    // When set, answered to extended command 0x1A in place of the profile's list.
    std::optional<std::vector<component_version>> components;
    // The version a chip reports in that list once its flash is complete, unless the host told the
    // chip the image's version (a validated firmware version, or a raw chip's announced one).
    std::map<std::uint32_t, std::uint32_t> flashed_versions;
    // In its bootloader the device answers only the bootloader's commands and status requests
    // (0xBC), so it cannot be opened.
    bool silent_in_bootloader = false;

    std::map<std::uint32_t, chip_memory> chips;
    // The chips reached through the SALK bootloader link, by chip id.
    std::map<std::uint32_t, salk_chip> salk_chips;
    salk_faults salk;
    std::optional<pending_step> pending;
    // Every nonce recovered from a challenge, in order.
    std::vector<std::array<std::uint32_t, 2>> nonces;
    std::size_t restarts = 0;
    std::optional<sim_clock::time_point> last_restart;
};

} // namespace zar::devsim

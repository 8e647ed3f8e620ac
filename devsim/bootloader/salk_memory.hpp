#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zar::devsim {

// One chip behind a SALK bootloader: what it reports, what it was sent and what it holds.
struct salk_chip {
    // Reached through another chip's link, in tunnel requests 0xCD, as a plain byte stream.
    bool tunnelled = false;
    // Reported in the information answer.
    std::uint16_t max_sector_size = 2048;
    app_version hardware_revision{4, 3};
    // The serial number the information answer reports; the device's own when empty.
    std::optional<std::uint64_t> serial;
    // Image bytes a tunnelled chip programs between two progress polls.
    std::uint32_t program_step = 0x10000;

    // Every command taken, in order (a tunnelled chip's inner commands), answered or not.
    std::vector<std::uint8_t> commands;
    // Frames refused for their length or shape.
    std::size_t malformed = 0;
    // The sectors of the last update by target number, deciphered, padding included.
    std::map<std::uint32_t, byte_vector> sectors;
    bool started = false;
    bool ended = false;
    std::optional<std::array<std::uint8_t, 4>> package_version;
    std::size_t application_starts = 0;
    // A tunnelled chip: the bytes of the last transfer in order, its announced size and how many
    // of them are programmed.
    byte_vector stream;
    std::optional<std::uint32_t> announced;
    std::uint32_t programmed = 0;
    // Progress polls since the size was announced.
    std::size_t polls = 0;

    // How many of the commands taken so far were `command`.
    std::size_t count(std::uint8_t command) const;
    // Whether its last update ran to its end: ended, or for a tunnelled chip, programmed whole.
    bool flashed() const;
};

// How a SALK bootloader misbehaves, for every chip behind it.
struct salk_faults {
    // The first unlock goes unanswered, as when the bootloader missed it.
    bool ignore_first_unlock = false;
    // This command is refused (0x7F) from its `refuse_from`-th request on, counting from 0.
    std::optional<std::uint8_t> refuse;
    std::size_t refuse_from = 0;
    // This command goes unanswered from its `stall_from`-th request on.
    std::optional<std::uint8_t> stall;
    std::size_t stall_from = 0;
    // Progress polls are answered with these counts in turn, the last one repeated, whatever the
    // chip has programmed.
    std::vector<std::uint32_t> progress;
    // Each answer goes out in three pieces.
    bool split_answers = false;
    // Data bytes of the information and unlock answers.
    std::size_t info_size = 24;
    std::size_t unlock_answer_size = 9;
};

} // namespace zar::devsim

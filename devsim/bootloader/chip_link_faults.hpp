#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zar::devsim {

// How a chip's raw or command bootloader misbehaves on the requests it is aimed at.
enum class chip_link_fault {
    none,
    // The request goes unanswered.
    silence,
    // The answer lacks its last byte.
    short_answer,
    // The answer's status byte is 0.
    status_zero,
    // The command bootloader's status byte is 0x78 in place of 0x77; the raw bootloader refuses
    // its image check.
    refused,
    // Progress (raw request 8) stops below the image size; readiness (0xAF) never comes.
    stall,
};

struct chip_link_faults {
    chip_link_fault fault = chip_link_fault::none;
    // The request it hits (the raw handshake counts as 0); every request when empty.
    std::optional<std::uint8_t> only = std::nullopt;
    // The first this many requests it would hit are spared.
    std::size_t spare = 0;
    // The command bootloader's 0x02 restarts the device, which stays in its application.
    bool stuck_in_application = false;
    // Requests it has seen so far, spared ones included.
    std::size_t seen = 0;

    // Counts the request; whether the fault hits it.
    bool hits(std::uint8_t command)
    {
        if (fault == chip_link_fault::none || (only && *only != command))
            return false;
        return seen++ >= spare;
    }
};

} // namespace zar::devsim

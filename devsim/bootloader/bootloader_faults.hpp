#pragma once

#include "devsim/bootloader/update_request.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zar::devsim {

// How a programming agent misbehaves on the update requests it is aimed at.
enum class update_fault {
    none,
    // The request goes unanswered.
    silence,
    // The request is answered with an ok for another extended command.
    wrong_command,
    // The request is answered neither ok nor pending, with `failure_code`.
    bad_code,
    // Progress answers say their command header is 12 bytes long (it is 14).
    wrong_progress_length,
    // Progress answers end inside their command header, before its total.
    short_payload,
    // The step is answered pending and never finishes; polls see no progress.
    stall,
};

struct bootloader_faults {
    update_fault fault = update_fault::none;
    // The fault hits only the steps with this update code (progress polls count as the step they
    // poll); every step when empty.
    std::optional<update_code> only = std::nullopt;
    // The WriteData request with this index after a Start (0 for the first) is refused, and the
    // chip keeps what it held before it.
    std::optional<std::size_t> reject_write = std::nullopt;
    // The code of every refusal.
    std::int32_t failure_code = -1;
    // The 0xA2 answer carries this many bytes after its command byte: the nonce, then zeros.
    std::size_t challenge_answer_size = 9;
    // The 0xA2 and SALK unlock answers give a nonce with its lowest bit flipped.
    bool wrong_nonce = false;

    bool hits(update_code step) const { return fault != update_fault::none && (!only || *only == step); }
};

} // namespace zar::devsim

#pragma once

#include "devsim/bootloader/salk_memory.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>

namespace zar::devsim {

// The inner command of a tunnel request body (0xCD, 0xEF, u16 inner length, inner command, inner
// data); none for any other body.
std::optional<std::uint8_t> tunnel_command_of(byte_view body);

// A tunnelled chip's answer to the tunnel request `body`: a chunk of its image (inner 0x00) is
// acknowledged with 0x00, the size announcement (0x01) with 0x01, and a progress poll (0x02) with
// the 4-byte count of bytes programmed. None when it stays silent.
std::optional<byte_vector> answer_tunnel(const salk_faults& faults, salk_chip& chip, bool even_lengths, byte_view body);

} // namespace zar::devsim

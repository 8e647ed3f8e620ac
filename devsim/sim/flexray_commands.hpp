#pragma once

#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>

namespace zar::devsim {

inline constexpr std::uint16_t flexray_control_network = 243;

// A FlexRay controller request (command 0xF3): controller, u16 length, opcode, arguments. A
// register read is answered on FLEXRAY_CONTROL with controller, opcode and the words read;
// register and message-buffer writes are not answered, nor is anything malformed.
std::optional<byte_vector> flexray_control_reply(byte_view request, device_state& state);

} // namespace zar::devsim

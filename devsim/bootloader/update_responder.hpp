#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <vector>

// The programming agent of a chip that is updated through the device's own link: it takes the
// update steps of extended command 0x1B and answers on the extended network, with a generic return
// {u16 0, u16 6, u16 0x1B, i32 code} (0 ok, -4 pending, any other a refusal) or, to a progress poll,
// a command header response {u16 0x1B, u16 14, the step's header with its total set to the progress}.
namespace zar::devsim {

// The packets that answer `request` (the data of extended command 0x1B) on a device whose serial
// number is `serial`, each with its pause; none when the device stays silent.
std::vector<delivery> answer_update(bootloader_memory& memory, std::uint32_t serial, byte_view request);

} // namespace zar::devsim

#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_command.hpp"

#include <optional>

namespace zar::devsim {

// The device's answer to 0xA4 (write the settings in use), 0xA6 (save them) or 0xA8 (restore the
// defaults), changing `profile.settings` as the device does: the command byte, then 1 when the
// device took the command or 0 when not; empty when it leaves the command unanswered.
std::optional<byte_vector> settings_command_reply(const host_command& command, device_profile& profile);

} // namespace zar::devsim

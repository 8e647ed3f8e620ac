#pragma once

#include "zarorv/util/clock.hpp"

#include <memory>

namespace zarorv::Bootloader {

// The one clock of the bootloader code: every deadline and pause of a chip update reads it, so
// tests scale or step the seconds-long waits instead of living through them. The steady clock
// unless replaced.
std::shared_ptr<Clock> bootloaderClock();
// Installs `clock`; an empty pointer puts the steady clock back.
void setBootloaderClock(std::shared_ptr<Clock> clock);

} // namespace zarorv::Bootloader

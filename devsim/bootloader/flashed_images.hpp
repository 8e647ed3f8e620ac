#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"

#include <cstdint>
#include <map>

namespace zar::devsim {

// What each chip whose last flash ran to its end holds, by chip id: a chip of the update
// conversation or the raw link its image, a SALK chip its sectors in target order, a tunnelled
// chip the bytes it was sent.
std::map<std::uint32_t, byte_vector> flashed_images(const bootloader_memory& memory);

} // namespace zar::devsim

/*
 * Answers questions about a chip's update from the record the responders keep of it.
 */
#include "devsim/bootloader/salk_memory.hpp"

#include <algorithm>

namespace zar::devsim {

std::size_t salk_chip::count(std::uint8_t command) const
{
    return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), command));
}

bool salk_chip::flashed() const
{
    // An announced size of 0 does not count as flashed, though the programmed count equals it at
    // once.
    if (tunnelled)
        return announced && *announced > 0 && programmed == *announced;
    return ended;
}

} // namespace zar::devsim

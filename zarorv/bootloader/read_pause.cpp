/*
 * Pauses and resumes the device link's reading, with a flag that limits release to an outstanding
 * hold.
 */
#include "zarorv/bootloader/read_pause.hpp"

#include "zarorv/device/device.hpp"

namespace zarorv::Bootloader {

void ReadPause::hold()
{
    device->com->pauseReads();
    holding = true;
}

void ReadPause::release()
{
    if (!holding)
        return;
    holding = false;
    device->com->resumeReads();
}

} // namespace zarorv::Bootloader

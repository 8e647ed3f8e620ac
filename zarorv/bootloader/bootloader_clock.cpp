#include "zarorv/bootloader/bootloader_clock.hpp"

#include "zarorv/util/clock_slot.hpp"

namespace zarorv::Bootloader {
namespace {

ClockSlot& slot()
{
    static ClockSlot installed;
    return installed;
}

} // namespace

std::shared_ptr<Clock> bootloaderClock()
{
    return slot().get();
}

void setBootloaderClock(std::shared_ptr<Clock> clock)
{
    slot().set(std::move(clock));
}

} // namespace zarorv::Bootloader

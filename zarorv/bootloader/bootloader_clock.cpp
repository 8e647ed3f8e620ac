/*
 * Holds the bootloader's replaceable clock in a function-local slot, which is built on first use
 * and so is ready even during static initialization.
 */
#include "zarorv/bootloader/bootloader_clock.hpp"

#include "zarorv/util/clock_slot.hpp"

namespace zarorv::Bootloader {
namespace {

ClockSlot& bootloaderClockSlot()
{
    static ClockSlot installed;
    return installed;
}

} // namespace

std::shared_ptr<Clock> bootloaderClock()
{
    return bootloaderClockSlot().get();
}

void setBootloaderClock(std::shared_ptr<Clock> clock)
{
    bootloaderClockSlot().set(std::move(clock));
}

} // namespace zarorv::Bootloader

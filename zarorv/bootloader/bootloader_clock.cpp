#include "zarorv/bootloader/bootloader_clock.hpp"

#include <mutex>

namespace zarorv::Bootloader {
namespace {

std::mutex clockLock;

std::shared_ptr<Clock>& installed()
{
    static std::shared_ptr<Clock> clock = Clock::steady();
    return clock;
}

} // namespace

std::shared_ptr<Clock> bootloaderClock()
{
    std::lock_guard guard(clockLock);
    return installed();
}

void setBootloaderClock(std::shared_ptr<Clock> clock)
{
    std::lock_guard guard(clockLock);
    installed() = clock ? std::move(clock) : Clock::steady();
}

} // namespace zarorv::Bootloader

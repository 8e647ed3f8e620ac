/*
 * Reads and sets the device's clock through the library, reporting a failed read through a flag
 * beside the time.
 */
#include "core/device/orvix/orvix_rtc.hpp"

namespace zar::core {

orvix_rtc::orvix_rtc(const std::shared_ptr<zarorv::Device>& library_device) : library_device(library_device) {}

std::chrono::system_clock::time_point orvix_rtc::get(bool& failed)
{
    const auto time = library_device->getRTC();
    failed = !time;
    // A failed read returns the clock's epoch, which looks like a real time, so callers must check
    // `failed` first.
    return time.value_or(std::chrono::system_clock::time_point{});
}

bool orvix_rtc::set(const std::chrono::system_clock::time_point& time)
{
    return library_device->setRTC(time);
}

} // namespace zar::core

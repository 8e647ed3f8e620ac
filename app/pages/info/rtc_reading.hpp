#pragma once

#include <QString>
#include <chrono>

namespace zar::zel {

// One read of a device clock, with the computer's time taken right after it.
struct rtc_reading {
    bool failed = true;
    std::chrono::system_clock::time_point device_time;
    std::chrono::system_clock::time_point host_time;
};

// "RTC: <local date>, offset: <whole seconds> s", negative when the device is behind, or
// "RTC: unavailable".
QString rtc_text(const rtc_reading& reading);

} // namespace zar::zel

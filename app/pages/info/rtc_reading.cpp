#include "app/pages/info/rtc_reading.hpp"

#include <ctime>

namespace zar::zel {
namespace {

// Whole seconds since the epoch; the system clock's tick is not fixed, so convert by type.
std::int64_t whole_seconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

QString local_date(std::int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = {};
    if (localtime_r(&time, &local) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return {};
    return QString::fromLatin1(text);
}

} // namespace

QString rtc_text(const rtc_reading& reading)
{
    if (reading.failed)
        return "RTC: unavailable";
    const std::int64_t device = whole_seconds(reading.device_time);
    const std::int64_t offset = device - whole_seconds(reading.host_time);
    return "RTC: " + local_date(device) + ", offset: " + QString::number(offset) + " s";
}

} // namespace zar::zel

/*
 * Reads and sets the device's clock by converting between its byte fields and the system clock,
 * with UTC on both sides. Each method sends its command from inside the wait call and takes the
 * reply that its filter lets through. Reading waits up to 3000 ms for a raw message, while setting
 * waits 100 ms for an acknowledgement whose first byte decides the result.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <ctime>

// The device's clock keeps UTC, in eight one-byte fields: unused, seconds, minutes, hours, day of
// the week (1 Sunday), day of the month, month (1-12) and year less 2000.
namespace zarorv {
namespace {

using namespace std::chrono_literals;

constexpr size_t clockFields = 8;
constexpr int firstYear = 2000;
constexpr int lastYear = 2099;

} // namespace

std::optional<std::chrono::system_clock::time_point> Device::getRTC()
{
    const auto reply = com->waitForMessageSync([&] { return com->sendCommand(static_cast<uint8_t>(Command::GetRTC)); },
                                               std::make_shared<MessageFilter>(Network::NetID::SALK_GET_RTC), 3000ms);
    const auto clock = std::dynamic_pointer_cast<RawMessage>(reply);
    // A missing reply and one of another type both leave the pointer null, so this one test covers
    // them as well as a wrong length.
    if (!clock || clock->data.size() != clockFields)
        return std::nullopt;
    const auto& f = clock->data;
    std::tm utc{};
    utc.tm_sec = f[1];
    utc.tm_min = f[2];
    utc.tm_hour = f[3];
    utc.tm_wday = f[4];
    utc.tm_mday = f[5];
    // The device counts months from 1 and std::tm from 0.
    utc.tm_mon = f[6] - 1;
    // std::tm counts years from 1900, so a year byte of 24 gives 100 + 24 = 124, which is 2024.
    utc.tm_year = firstYear - 1900 + f[7];
    // timegm reads the fields as UTC; mktime would shift the result by the host's time zone. The
    // weekday is not used in the calculation.
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

bool Device::setRTC(const std::chrono::system_clock::time_point& time)
{
    // Fractions of a second are dropped, since the device's fields go no finer than seconds.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc))
        return false;
    // The year field holds 2000 to 2099 only.
    const int year = utc.tm_year + 1900;
    // Checked before the narrowing below, so that the year byte stays within 0 to 99; 1999 would
    // otherwise wrap to 255.
    if (year < firstYear || year > lastYear)
        return false;
    const std::vector<uint8_t> fields{0,
                                      static_cast<uint8_t>(utc.tm_sec),
                                      static_cast<uint8_t>(utc.tm_min),
                                      static_cast<uint8_t>(utc.tm_hour),
                                      static_cast<uint8_t>(utc.tm_wday + 1),
                                      static_cast<uint8_t>(utc.tm_mday),
                                      static_cast<uint8_t>(utc.tm_mon + 1),
                                      static_cast<uint8_t>(year - firstYear)};
    constexpr auto command = static_cast<uint8_t>(Command::SetRTC);
    const auto reply = com->waitForMessageSync([&] { return com->sendCommand(command, fields); },
                                               std::make_shared<Main51MessageFilter>(command), 100ms);
    if (!reply) {
        services::reportError(*this, APIEvent::Type::NoResponseFound);
        return false;
    }
    const auto answer = std::dynamic_pointer_cast<Main51Message>(reply);
    // An acknowledgement has one or two bytes; checking for empty data here also makes the read of
    // the first byte valid.
    if (!answer || answer->data.empty() || answer->data.size() > 2) {
        services::reportError(*this, APIEvent::Type::MessageFormattingError);
        return false;
    }
    // Zero means that the device refused the new time.
    return answer->data[0] != 0;
}

} // namespace zarorv

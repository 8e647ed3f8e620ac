/*
 * Keeps the device's clock as an offset from the host's clock, so it runs on between commands
 * without a timer. set_clock_reply stores the offset in the device state, and clock_reply adds it
 * to the present time.
 */
#include "devsim/sim/clock_commands.hpp"

#include "devsim/wire/device_packet.hpp"
#include "devsim/wire/host_packet.hpp"

#include <chrono>
#include <ctime>

namespace zar::devsim {
namespace {

constexpr std::size_t field_count = 8;
constexpr int first_year = 2000;

std::time_t host_now()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

// The size is tested first, which makes the indexing after it valid. The weekday in f[4] is not
// checked, since set_clock_reply ignores it and clock_reply works it out from the date.
bool fields_valid(const byte_vector& f)
{
    return f.size() == field_count && f[1] < 60 && f[2] < 60 && f[3] < 24 && f[5] >= 1 && f[5] <= 31 && f[6] >= 1 &&
           f[6] <= 12 && f[7] <= 99;
}

} // namespace

byte_vector clock_reply(const device_state& state)
{
    const std::time_t now = host_now() + state.clock_offset.count();
    std::tm utc{};
    gmtime_r(&now, &utc);
    // std::tm counts weekdays and months from 0 and years from 1900, so tm_year 126 goes out as
    // 126 + 1900 - 2000 = 26.
    const byte_vector fields{0,
                             static_cast<std::uint8_t>(utc.tm_sec),
                             static_cast<std::uint8_t>(utc.tm_min),
                             static_cast<std::uint8_t>(utc.tm_hour),
                             static_cast<std::uint8_t>(utc.tm_wday + 1),
                             static_cast<std::uint8_t>(utc.tm_mday),
                             static_cast<std::uint8_t>(utc.tm_mon + 1),
                             static_cast<std::uint8_t>((utc.tm_year + 1900 - first_year) % 100)};
    return device_packet(clock_network, fields);
}

byte_vector set_clock_reply(const host_command& command, device_state& state)
{
    const auto& f = command.arguments;
    const bool valid = fields_valid(f);
    if (valid) {
        std::tm utc{};
        utc.tm_sec = f[1];
        utc.tm_min = f[2];
        utc.tm_hour = f[3];
        utc.tm_mday = f[5];
        utc.tm_mon = f[6] - 1;
        utc.tm_year = first_year - 1900 + f[7];
        // timegm reads the fields as UTC; mktime would shift the offset by the host's time zone. A
        // time one hour ahead of the host stores 3600.
        state.clock_offset = std::chrono::seconds(timegm(&utc) - host_now());
    }
    return device_packet(command_network, byte_vector{0x50, static_cast<std::uint8_t>(valid ? 1 : 0)});
}

} // namespace zar::devsim

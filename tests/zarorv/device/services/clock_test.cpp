/*
 * Checks setting and reading the device's real-time clock through the simulated device: the bytes
 * sent, the independence from the host's time zone, the range of years, and what odd or missing
 * answers lead to. Each test opens a device from the Services fixture, may replace or silence its
 * answers, then compares the result with the commands and events recorded. A set reports a
 * malformed or missing answer as an event, whereas a get with a short reply just returns nothing.
 */
#include "devsim/sim/clock_commands.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/zarorv/device/services/service_device.hpp"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace zarorv::test {
namespace {

using namespace std::chrono;
using Bytes = std::vector<uint8_t>;

// 2026-12-15 06:30:45 UTC, a Tuesday.
const system_clock::time_point tuesdayMorning = sys_days{year{2026} / 12 / 15} + 6h + 30min + 45s;

class ClockService : public Services {};

TEST_F(ClockService, SetSendsTheUtcFieldsAndTakesTheDevicesYes)
{
    open();
    EXPECT_TRUE(device->setRTC(tuesdayMorning));
    const auto sent = commandsOf(0x50);
    ASSERT_EQ(sent.size(), 1u);
    // From the second byte on: 45 seconds, 30 minutes, 6 hours, weekday 3, day 15, month 12 and
    // year 26, counted from 2000. Weekdays count from Sunday as 1, so Tuesday is 3, one more than
    // in the C library's tm_wday.
    EXPECT_EQ(sent[0].arguments, (Bytes{0x00, 0x2D, 0x1E, 0x06, 0x03, 0x0F, 0x0C, 0x1A}));
    EXPECT_TRUE(eventTypes().empty());
}

// The device keeps UTC whatever the host's zone: what was set is read back.
TEST_F(ClockService, AGetAfterASetGivesTheSameInstantInAnyZone)
{
    for (const char* zone : {"UTC", "Asia/Kolkata", "IST-5:30"}) {
        const zar::test_support::scoped_env tz("TZ", std::string(zone));
        // The C library keeps the zone it has read, so a change of TZ needs this call to take
        // effect. "IST-5:30" is the POSIX form, where a minus sign means east of UTC.
        tzset();
        open();
        ASSERT_TRUE(device->setRTC(tuesdayMorning)) << zone;
        const auto read = device->getRTC();
        ASSERT_TRUE(read.has_value()) << zone;
        // The device's clock runs on meanwhile.
        EXPECT_GE(*read, tuesdayMorning) << zone;
        EXPECT_LE(*read, tuesdayMorning + 5s) << zone;
    }
    // Runs after the last scoped_env has ended, so the zone is read again for the tests that
    // follow.
    tzset();
}

TEST_F(ClockService, AReplyOfSevenBytesGivesNothingAndNoEvent)
{
    open();
    // One byte fewer than the eight that a set sends.
    const auto answer = answerInstead(0x49, zar::devsim::device_packet(zar::devsim::clock_network, Bytes(7, 1)));
    EXPECT_EQ(device->getRTC(), std::nullopt);
    EXPECT_TRUE(eventTypes().empty());
}

// The year is sent as an offset from 2000 and may run from 2000 to 2099. The refused times are the
// last second before that range and the first instant after it.
TEST_F(ClockService, YearsTheFieldCannotHoldAreRefusedWithoutSending)
{
    open();
    for (const auto t : {system_clock::time_point(sys_days{year{1999} / 12 / 31} + 23h + 59min + 59s),
                         system_clock::time_point(sys_days{year{2100} / 1 / 1})}) {
        EXPECT_FALSE(device->setRTC(t));
    }
    EXPECT_TRUE(commandsOf(0x50).empty());
    EXPECT_TRUE(eventTypes().empty());
    // Comes after the check that nothing was sent, since this accepted set does send a command.
    EXPECT_TRUE(device->setRTC(sys_days{year{2099} / 12 / 31}));
}

TEST_F(ClockService, SetAnswers)
{
    struct Case {
        const char* what;
        Bytes answer;
        bool result;
        std::vector<APIEvent::Type> events;
    };
    // Each answer begins with the command it replies to. One or two bytes may follow, of which the
    // first decides; none or three is a formatting error. A plain "no" is a valid answer and
    // raises no event.
    const Case cases[] = {
        {"no", {0x50, 0x00}, false, {}},
        {"yes, two bytes", {0x50, 0x01, 0x00}, true, {}},
        {"too long", {0x50, 0x01, 0x00, 0x00}, false, {APIEvent::Type::MessageFormattingError}},
        {"empty", {0x50}, false, {APIEvent::Type::MessageFormattingError}},
    };
    for (const auto& c : cases) {
        // Opening anew for each case keeps the events of one out of the exact comparison in the
        // next.
        open();
        const auto answer = answerInstead(0x50, zar::devsim::device_packet(zar::devsim::command_network, c.answer));
        EXPECT_EQ(device->setRTC(tuesdayMorning), c.result) << c.what;
        EXPECT_EQ(eventTypes(), c.events) << c.what;
    }
}

TEST_F(ClockService, AnUnansweredSetIsReported)
{
    open();
    silence();
    EXPECT_FALSE(device->setRTC(tuesdayMorning));
    EXPECT_EQ(eventTypes(), (std::vector{APIEvent::Type::NoResponseFound}));
}

} // namespace
} // namespace zarorv::test

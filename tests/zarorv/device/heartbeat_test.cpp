/*
 * Drives a device's heartbeat against a simulated device, with time moved by hand. openDevice
 * wires a manual_clock into the device before the heartbeat starts, and each test then steps
 * through the heartbeat's waits: first see that the expected wait has begun, then advance the
 * clock past it. Offline, the heartbeat alternates a pause with a beat and a wait for the answer;
 * online, it sends nothing and only waits for traffic. The heartbeat runs on its own thread, so
 * effects that follow an advance are polled with eventually or awaited as events, and absences are
 * checked only once the thread is known to be waiting or finished.
 */
#include "devsim/sim/status_replies.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::device_events;
using zar::test_support::eventually;
using zar::test_support::manual_clock;
using zar::test_support::test_device;
using Type = APIEvent::Type;

constexpr uint8_t beatCommand = 0xBC;
// Bounds only a hang reaches.
constexpr auto eventWait = 30s;

// Counts over the driver's whole record of commands, so the result is a running total. Tests
// compare it with the number of beats expected since the device was made, not since the last
// check.
size_t beatsSent(const test_device& device)
{
    const auto commands = device.driver().commands();
    return static_cast<size_t>(
        std::count_if(commands.begin(), commands.end(), [](const auto& c) { return c.command == beatCommand; }));
}

// Waits until the heartbeat's one wait ends `wait` from now, then lets that time pass.
bool pass(manual_clock& clock, std::chrono::milliseconds wait)
{
    // The wait must have begun before time moves: one that starts after the advance would count
    // from the later time, and the test would hang on a deadline nobody reaches. A false return
    // lets the caller's ASSERT_TRUE stop the test at the step that stalled.
    if (!eventually([&] { return clock.waits_for(wait); }))
        return false;
    clock.advance(wait);
    return true;
}

// With answersBeats false the simulated device leaves status requests unanswered, so the first
// beat already leads into the silence limit. The clock is set before any startHeartbeat, because
// the heartbeat must take all its waits from it. The open is checked with EXPECT_TRUE since a
// gtest ASSERT cannot be used in a function that returns a value.
std::shared_ptr<test_device> openDevice(HeartbeatTiming timing, const std::shared_ptr<manual_clock>& clock,
                                        bool answersBeats = true)
{
    auto profile = zar::test_support::sample_profile();
    profile.answers_status_request = answersBeats;
    auto device = test_device::make(std::move(profile), timing);
    device->heartbeatClock = clock;
    EXPECT_TRUE(device->com->open());
    return device;
}

// Three answered beats come first, so the limit is shown to count from the fourth beat, the
// unanswered one, and not from the start. The boundary is then tested from both sides, 1ms before
// the limit and exactly at it.
TEST(Heartbeat, ADeviceThatFallsSilentIsReportedOnceWhenTheLimitHasPassedSinceTheLastBeat)
{
    const HeartbeatTiming timing;
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock);
    const device_events events(*device);
    device->startHeartbeat();
    for (size_t beat = 1; beat <= 3; ++beat) {
        ASSERT_TRUE(pass(*clock, timing.pause));
        ASSERT_TRUE(eventually([&] { return beatsSent(*device) == beat; }));
    }
    // Back in the pause: the last beat was answered.
    ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.pause); }));
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 0u);

    // Silence is switched on while the heartbeat is in its pause, with no answer outstanding. The
    // next beat, the fourth, is therefore the first to go unanswered.
    device->driver().set_faults({.silent = true});
    ASSERT_TRUE(pass(*clock, timing.pause));
    ASSERT_TRUE(eventually([&] { return beatsSent(*device) == 4; }));
    ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.silenceLimit); }));
    clock->advance(timing.silenceLimit - 1ms);
    // Exactly 1ms remains of the same wait, which shows that the limit was neither cut short nor
    // started anew.
    EXPECT_TRUE(clock->waits_for(1ms));
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 0u);
    EXPECT_FALSE(device->isDisconnected());

    clock->advance(1ms);
    const auto reported = events.wait_for(Type::DeviceDisconnected, eventWait);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->severity, APIEvent::Severity::Warning);
    EXPECT_TRUE(device->isDisconnected());

    // The heartbeat has ended: however long the silence goes on, no beat and no second report.
    EXPECT_TRUE(clock->deadlines().empty());
    clock->advance(1h);
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 1u);
    EXPECT_EQ(beatsSent(*device), 4u);
    // The ended heartbeat object stays in place; only stopping removes it. A later startHeartbeat
    // finds it there and does nothing.
    EXPECT_NE(device->heartbeat, nullptr);
}

// Five rounds of 499ms make 2495ms, almost five limits of 500ms, yet no single gap between answers
// reaches the limit. A heartbeat that measured silence from its start would report in the second
// round.
TEST(Heartbeat, AnAnsweringDeviceIsNeverReported)
{
    const HeartbeatTiming timing{.pause = 20ms, .silenceLimit = 500ms};
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock);
    const device_events events(*device);
    device->startHeartbeat();
    // Each round lets almost a silence limit pass; together they pass it many times over.
    for (size_t beat = 1; beat <= 5; ++beat) {
        // Being back in the pause proves that the previous beat was answered. Advancing earlier
        // could add 499ms to a wait for an answer still under way.
        ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.pause); }));
        clock->advance(timing.silenceLimit - 1ms);
        ASSERT_TRUE(eventually([&] { return beatsSent(*device) == beat; }));
    }
    ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.pause); }));
    EXPECT_TRUE(events.all().empty());
    EXPECT_FALSE(device->isDisconnected());
}

// Stopping must end the pause, leave no deadline on the clock and clear the heartbeat pointer, all
// by the time stopHeartbeat returns, as the checks after it do not poll.
TEST(Heartbeat, StopDuringThePauseEndsAtOnceWithoutABeat)
{
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice({.pause = 30s, .silenceLimit = 30s}, clock);
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(eventually([&] { return clock->waits_for(30s); }));
    // The clock stands still: only the stop can end the wait.
    device->stopHeartbeat();
    EXPECT_EQ(device->heartbeat, nullptr);
    EXPECT_TRUE(clock->deadlines().empty());
    EXPECT_EQ(beatsSent(*device), 0u);
    EXPECT_TRUE(events.all().empty());
}

// The counterpart for the second wait: the beat is out and its answer will never come. Stopping
// here must not be taken for silence, so the device stays connected and no event appears.
TEST(Heartbeat, StopDuringTheWaitEndsAtOnceWithoutAnEvent)
{
    const HeartbeatTiming timing{.pause = 1ms, .silenceLimit = 30s};
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock, false);
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(pass(*clock, timing.pause));
    // Both conditions are needed: the beat has gone out, and the thread has moved on to waiting
    // for the answer.
    ASSERT_TRUE(eventually([&] { return beatsSent(*device) == 1 && clock->waits_for(timing.silenceLimit); }));
    device->stopHeartbeat();
    EXPECT_TRUE(clock->deadlines().empty());
    EXPECT_EQ(beatsSent(*device), 1u);
    EXPECT_TRUE(events.all().empty());
    EXPECT_FALSE(device->isDisconnected());
}

// Twenty rounds of 400ms add up to 8s against a limit of 500ms, so the device stays connected only
// because each received status restarts the limit. Once the statuses stop, one full limit brings
// the single report.
TEST(Heartbeat, WhileOnlineItOnlyListensToWhatTheDeviceSends)
{
    const HeartbeatTiming timing{.pause = 10ms, .silenceLimit = 500ms};
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock);
    const device_events events(*device);
    device->online = true;
    device->startHeartbeat();
    const auto status =
        zar::devsim::device_packet(zar::devsim::reset_status_network, zar::devsim::reset_status_reply());
    // Each status comes before the limit and starts it again.
    for (int i = 0; i < 20; ++i) {
        // After the 400ms advance only 100ms of the old wait are left. Seeing a full 500ms again
        // means that the last status has arrived and restarted the limit, so the next advance
        // cannot overrun it.
        ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.silenceLimit); }));
        clock->advance(timing.silenceLimit - 100ms);
        device->driver().device_sends(status);
    }
    ASSERT_TRUE(pass(*clock, timing.silenceLimit));
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, eventWait));
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 1u);
    EXPECT_EQ(beatsSent(*device), 0u);
}

// The heartbeat has already ended by reporting, but its object is still there. Starting must keep
// that same object and begin no new wait, or the silent device would be reported again after
// another limit.
TEST(Heartbeat, StartingLeavesAPresentHeartbeatAlone)
{
    const HeartbeatTiming timing{.pause = 10ms, .silenceLimit = 100ms};
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock, false);
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(pass(*clock, timing.pause));
    ASSERT_TRUE(pass(*clock, timing.silenceLimit));
    ASSERT_TRUE(events.wait_for(Type::DeviceDisconnected, eventWait));
    const Heartbeat* ended = device->heartbeat.get();
    device->startHeartbeat();
    EXPECT_EQ(device->heartbeat.get(), ended);
    EXPECT_TRUE(clock->deadlines().empty());
    clock->advance(1h);
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 1u);
}

// The mode is taken up by the restart: beats are sent before it, and with online set they stop.
// The flag is set before restartHeartbeat so that the new heartbeat sees it.
TEST(Heartbeat, ARestartFollowsTheOnlineState)
{
    const HeartbeatTiming timing{.pause = 10ms, .silenceLimit = 2s};
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock);
    device->startHeartbeat();
    ASSERT_TRUE(pass(*clock, timing.pause));
    ASSERT_TRUE(pass(*clock, timing.pause));
    // Both beats answered, none still on its way.
    ASSERT_TRUE(eventually([&] { return beatsSent(*device) == 2 && clock->waits_for(timing.pause); }));
    device->online = true;
    device->restartHeartbeat();
    ASSERT_NE(device->heartbeat, nullptr);
    // Online, it only listens: many pauses pass without a beat.
    ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.silenceLimit); }));
    // 1999ms would hold 199 pauses of 10ms, so a heartbeat still in its beating mode would have
    // ended its wait and raised the count above 2.
    clock->advance(timing.silenceLimit - 1ms);
    EXPECT_TRUE(clock->waits_for(1ms));
    EXPECT_EQ(beatsSent(*device), 2u);
}

// While the object returned by suppressDisconnects lives, there is no heartbeat at all; once it is
// destroyed, a heartbeat is present again and starts from its pause.
TEST(Heartbeat, NothingIsReportedWhileDisconnectsAreSuppressed)
{
    const HeartbeatTiming timing{.pause = 10ms, .silenceLimit = 200ms};
    const auto clock = std::make_shared<manual_clock>();
    const auto device = openDevice(timing, clock, false);
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(eventually([&] { return clock->waits_for(timing.pause); }));
    {
        const auto suppressed = device->suppressDisconnects();
        EXPECT_EQ(device->heartbeat, nullptr);
        EXPECT_TRUE(clock->deadlines().empty());
        // No wait is pending, so even an hour leads to nothing. The time spent suppressed does not
        // count towards the later silence either: after the scope a full pause and a full limit
        // must pass.
        clock->advance(1h);
        EXPECT_TRUE(events.all().empty());
    }
    ASSERT_NE(device->heartbeat, nullptr);
    ASSERT_TRUE(pass(*clock, timing.pause));
    ASSERT_TRUE(pass(*clock, timing.silenceLimit));
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, eventWait));
}

// A thread cannot join itself, so when the last reference falls inside the report callback, the
// device's destruction must leave its heartbeat thread to finish alone. Three promises fix the
// order: the callback takes its reference, the test drops its own, then the callback drops the
// last one.
TEST(Heartbeat, ADeviceReleasedOnItsOwnHeartbeatThreadDoesNotJoinIt)
{
    const HeartbeatTiming timing{.pause = 1ms, .silenceLimit = 100ms};
    const auto clock = std::make_shared<manual_clock>();
    auto device = openDevice(timing, clock, false);
    const std::weak_ptr<test_device> watch = device;
    std::promise<void> locked;
    std::promise<void> dropped;
    std::promise<void> released;
    // As an event filter does, the report holds the device for a moment; the application lets
    // go meanwhile, so the last reference ends on the heartbeat's own thread.
    device->report = [&, droppedByApplication = dropped.get_future().share()](Type type, APIEvent::Severity) {
        if (type != Type::DeviceDisconnected)
            return;
        auto held = watch.lock();
        locked.set_value();
        droppedByApplication.wait();
        held.reset();
        released.set_value();
    };
    device->startHeartbeat();
    ASSERT_TRUE(pass(*clock, timing.pause));
    ASSERT_TRUE(pass(*clock, timing.silenceLimit));
    ASSERT_EQ(locked.get_future().wait_for(eventWait), std::future_status::ready);
    // The reset must come before the signal. The other way round, the callback could let go first
    // and the device would be destroyed on the test's thread, missing the case.
    device.reset();
    dropped.set_value();
    ASSERT_EQ(released.get_future().wait_for(eventWait), std::future_status::ready);
    EXPECT_TRUE(watch.expired());
    // The released thread lets go of the clock only as it ends; the test must not end before it.
    EXPECT_TRUE(eventually([&] { return clock.use_count() == 1; }));
}

} // namespace
} // namespace zarorv

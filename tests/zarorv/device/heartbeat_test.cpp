#include "devsim/sim/status_replies.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::device_events;
using zar::test_support::test_device;
using Clock = std::chrono::steady_clock;
using Type = APIEvent::Type;

constexpr uint8_t beatCommand = 0xBC;

size_t beatsSent(const test_device& device)
{
    const auto commands = device.driver().commands();
    return static_cast<size_t>(
        std::count_if(commands.begin(), commands.end(), [](const auto& c) { return c.command == beatCommand; }));
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::shared_ptr<test_device> openDevice(HeartbeatTiming timing, bool answersBeats = true)
{
    auto profile = zar::test_support::sample_profile();
    profile.answers_status_request = answersBeats;
    auto device = test_device::make(std::move(profile), timing);
    EXPECT_TRUE(device->com->open());
    return device;
}

TEST(Heartbeat, ADeviceThatFallsSilentIsReportedOnceAboutTwoSecondsAfterTheLastBeat)
{
    const auto device = openDevice({});
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return beatsSent(*device) >= 3; }, 5s));
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 0u);

    device->driver().set_faults({.silent = true});
    const auto reported = events.wait_for(Type::DeviceDisconnected, 10s);
    ASSERT_TRUE(reported);
    const auto wire = device->driver().wire_log();
    const auto lastBeat = std::find_if(wire.rbegin(), wire.rend(), [](const auto& r) { return !r.from_device; });
    ASSERT_NE(lastBeat, wire.rend());
    // Loose bounds: the limit is 2000 ms on the heartbeat's clock.
    EXPECT_GE(reported->time - lastBeat->at, 1900ms);
    EXPECT_LT(reported->time - lastBeat->at, 4000ms);
    EXPECT_EQ(reported->severity, APIEvent::Severity::Warning);
    EXPECT_TRUE(device->isDisconnected());

    const auto beats = beatsSent(*device);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 1u);
    EXPECT_EQ(beatsSent(*device), beats);
    EXPECT_NE(device->heartbeat, nullptr);
}

TEST(Heartbeat, AnAnsweringDeviceIsNeverReported)
{
    const auto device = openDevice({.pause = 20ms, .silenceLimit = 500ms});
    const device_events events(*device);
    device->startHeartbeat();
    std::this_thread::sleep_for(2s);
    EXPECT_GE(beatsSent(*device), 5u);
    EXPECT_TRUE(events.all().empty());
    EXPECT_FALSE(device->isDisconnected());
}

TEST(Heartbeat, StopDuringThePauseEndsAtOnceWithoutABeat)
{
    const auto device = openDevice({.pause = 30s, .silenceLimit = 30s});
    const device_events events(*device);
    device->startHeartbeat();
    std::this_thread::sleep_for(50ms);
    const auto start = Clock::now();
    device->stopHeartbeat();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(device->heartbeat, nullptr);
    EXPECT_EQ(beatsSent(*device), 0u);
    EXPECT_TRUE(events.all().empty());
}

TEST(Heartbeat, StopDuringTheWaitEndsAtOnceWithoutAnEvent)
{
    const auto device = openDevice({.pause = 1ms, .silenceLimit = 30s}, false);
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return beatsSent(*device) == 1; }, 5s));
    const auto start = Clock::now();
    device->stopHeartbeat();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(beatsSent(*device), 1u);
    EXPECT_TRUE(events.all().empty());
    EXPECT_FALSE(device->isDisconnected());
}

TEST(Heartbeat, WhileOnlineItOnlyListensToWhatTheDeviceSends)
{
    const auto device = openDevice({.pause = 10ms, .silenceLimit = 500ms});
    const device_events events(*device);
    device->online = true;
    device->startHeartbeat();
    const auto status =
        zar::devsim::device_packet(zar::devsim::reset_status_network, zar::devsim::reset_status_reply());
    for (int i = 0; i < 20; ++i) {
        device->driver().device_sends(status);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(events.all().empty());
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, 5s));
    EXPECT_EQ(beatsSent(*device), 0u);
}

TEST(Heartbeat, StartingLeavesAPresentHeartbeatAlone)
{
    const auto device = openDevice({.pause = 10ms, .silenceLimit = 100ms}, false);
    const device_events events(*device);
    device->startHeartbeat();
    ASSERT_TRUE(events.wait_for(Type::DeviceDisconnected, 5s));
    const Heartbeat* ended = device->heartbeat.get();
    device->startHeartbeat();
    EXPECT_EQ(device->heartbeat.get(), ended);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 1u);
}

TEST(Heartbeat, ARestartFollowsTheOnlineState)
{
    const auto device = openDevice({.pause = 10ms, .silenceLimit = 2s});
    device->startHeartbeat();
    ASSERT_TRUE(waitUntil([&] { return beatsSent(*device) >= 2; }, 5s));
    device->online = true;
    device->restartHeartbeat();
    ASSERT_NE(device->heartbeat, nullptr);
    const auto beats = beatsSent(*device);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(beatsSent(*device), beats);
}

TEST(Heartbeat, NothingIsReportedWhileDisconnectsAreSuppressed)
{
    const auto device = openDevice({.pause = 10ms, .silenceLimit = 200ms}, false);
    const device_events events(*device);
    device->startHeartbeat();
    {
        const auto suppressed = device->suppressDisconnects();
        EXPECT_EQ(device->heartbeat, nullptr);
        std::this_thread::sleep_for(600ms);
        EXPECT_TRUE(events.all().empty());
    }
    ASSERT_NE(device->heartbeat, nullptr);
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, 5s));
}

TEST(Heartbeat, ADeviceReleasedOnItsOwnHeartbeatThreadDoesNotJoinIt)
{
    auto device = openDevice({.pause = 1ms, .silenceLimit = 100ms}, false);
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
    ASSERT_EQ(locked.get_future().wait_for(10s), std::future_status::ready);
    device.reset();
    dropped.set_value();
    ASSERT_EQ(released.get_future().wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(watch.expired());
    // Lets the released thread finish its last steps before the test ends.
    std::this_thread::sleep_for(100ms);
}

} // namespace
} // namespace zarorv

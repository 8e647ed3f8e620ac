/*
 * Checks the replaceable clock that the bootloader code waits on, and the two test clocks that can
 * stand in for it. The manual clock ends a sleep only after the test has stepped through its whole
 * length, while the clock scaled to zero lets waits run out at once.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/clock/scaled_clock.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

TEST(BootloaderClock, IsTheSteadyClockUntilReplaced)
{
    EXPECT_EQ(bootloaderClock(), Clock::steady());
    const auto manual = std::make_shared<zar::test_support::manual_clock>();
    setBootloaderClock(manual);
    EXPECT_EQ(bootloaderClock(), manual);
    // Null brings the steady clock back, which also keeps the manual one from reaching later
    // tests.
    setBootloaderClock(nullptr);
    EXPECT_EQ(bootloaderClock(), Clock::steady());
}

TEST(BootloaderClock, ASleepLastsUntilItsTimeHasBeenStepped)
{
    zar::test_support::manual_clock clock;
    std::atomic<bool> woke = false;
    std::thread sleeper([&] {
        clock.sleepFor(4000ms);
        woke = true;
    });
    // The sleeper must be waiting before the first step, or that step would not count towards its
    // 4000 ms.
    ASSERT_TRUE(zar::test_support::eventually([&] { return clock.waits_for(4000ms); }));
    clock.advance(3999ms);
    EXPECT_TRUE(clock.waits_for(1ms));
    EXPECT_FALSE(woke);
    clock.advance(1ms);
    EXPECT_TRUE(zar::test_support::eventually([&] { return woke.load(); }));
    sleeper.join();
}

TEST(BootloaderClock, AClockScaledToZeroEndsWaitsAtOnce)
{
    zar::test_support::scaled_clock clock(0);
    clock.sleepFor(std::chrono::hours(1));
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_lock lock(mutex);
    // The result is the predicate's last value, so running out of time gives false.
    EXPECT_FALSE(clock.waitUntil(lock, condition, clock.now() + std::chrono::hours(1), [] { return false; }));
    EXPECT_TRUE(clock.waitUntil(lock, condition, clock.now() + std::chrono::hours(1), [] { return true; }));
}

} // namespace
} // namespace zarorv::Bootloader

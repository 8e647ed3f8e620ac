/*
 * Checks the two ways a PeriodicTask ends: its function returns false, or stop is called. The
 * first test steps a manual clock through each interval; the second uses the default clock with an
 * interval too long to pass.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/device/periodic_task.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::eventually;
using zar::test_support::manual_clock;

TEST(PeriodicTask, EndsWhenTheTaskAnswersFalse)
{
    auto clock = std::make_shared<manual_clock>();
    std::atomic<int> calls{0};
    // The function returns true for calls 1 and 2 and false for call 3, so the third interval is
    // the last.
    PeriodicTask task(
        1ms, [&] { return ++calls < 3; }, clock);
    for (int call = 1; call <= 3; ++call) {
        ASSERT_TRUE(eventually([&] { return clock->waits_for(1ms); }));
        clock->advance(1ms);
        ASSERT_TRUE(eventually([&] { return calls == call; }));
    }
    // The thread holds the clock until it ends.
    EXPECT_TRUE(eventually([&] { return clock.use_count() == 1; }));
    EXPECT_EQ(calls, 3);
}

TEST(PeriodicTask, StopWakesTheWaitAndNothingRunsAfterIt)
{
    std::atomic<int> calls{0};
    {
        PeriodicTask task(1h, [&] {
            ++calls;
            return true;
        });
        task.stop();
        // A second stop, and then the destructor on an already stopped task, must do no harm.
        task.stop();
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace zarorv

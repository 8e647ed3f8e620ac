#include "zarorv/device/periodic_task.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

TEST(PeriodicTask, EndsWhenTheTaskAnswersFalse)
{
    std::atomic<int> calls{0};
    PeriodicTask task(1ms, [&] { return ++calls < 3; });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (calls < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(50ms);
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
        task.stop();
    }
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace zarorv

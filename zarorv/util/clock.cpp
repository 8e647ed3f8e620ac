/*
 * Implements the real-time clock and a sleep built on waitUntil, so a replacement clock governs
 * sleeps as well.
 */
#include "zarorv/util/clock.hpp"

namespace zarorv {
namespace {

class SteadyClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        return condition.wait_until(lock, deadline, done);
    }
};

} // namespace

void Clock::sleepFor(std::chrono::steady_clock::duration duration)
{
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_lock lock(mutex);
    // Nobody notifies this local condition and the predicate stays false, so a spurious wake goes
    // back to waiting until the deadline.
    waitUntil(lock, condition, now() + duration, [] { return false; });
}

std::shared_ptr<Clock> Clock::steady()
{
    static const auto clock = std::make_shared<SteadyClock>();
    return clock;
}

} // namespace zarorv

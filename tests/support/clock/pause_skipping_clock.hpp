#pragma once

#include "zarorv/util/clock.hpp"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace zar::test_support {

// The steady clock, except that a pause ends at once: it is recorded and its length is added to
// the time the clock reports. Waits for something to happen still wait for it in real time.
class pause_skipping_clock : public zarorv::Clock {
public:
    using duration = std::chrono::steady_clock::duration;

    TimePoint now() const override { return std::chrono::steady_clock::now() + skipped.load(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        return condition.wait_until(lock, deadline - skipped.load(), done);
    }

    void sleepFor(duration pause) override
    {
        {
            std::lock_guard guard(lock);
            taken.push_back(pause);
        }
        skipped = skipped.load() + pause;
    }

    std::vector<duration> pauses() const
    {
        std::lock_guard guard(lock);
        return taken;
    }

private:
    mutable std::mutex lock;
    std::vector<duration> taken;
    std::atomic<duration> skipped{duration::zero()};
};

} // namespace zar::test_support

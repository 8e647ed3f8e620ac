#pragma once

#include "zarorv/util/clock.hpp"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace zar::test_support {

// Real time plus every pause taken on it: a pause ends at once, is recorded and moves the clock on
// by its length, while a wait for an answer lasts as long as the answer takes (at most until its
// deadline, then the clock stands at that deadline). Minutes of pauses and deadlines that nobody
// meets pass in moments. Without `real_time` only the pauses and unmet waits move it.
class leaping_clock : public zarorv::Clock {
public:
    using duration = std::chrono::steady_clock::duration;

    TimePoint now() const override { return (real_time ? std::chrono::steady_clock::now() : start) + leaped.load(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        const auto left = deadline - now();
        // Waits the wait's full length in real time only when `real_waits` is set.
        if (real_waits || done()) {
            const bool met = condition.wait_until(lock, std::chrono::steady_clock::now() + left, done);
            if (!met && !real_time)
                leaped = leaped.load() + left;
            return met;
        }
        if (left > duration::zero())
            leaped = leaped.load() + left;
        return done();
    }

    void sleepFor(duration pause) override
    {
        {
            std::lock_guard guard(lock);
            taken.push_back(pause);
        }
        leaped = leaped.load() + pause;
    }

    // Every pause taken, in order.
    std::vector<duration> pauses() const
    {
        std::lock_guard guard(lock);
        return taken;
    }

    // True lets waits for answers take real time; false ends every unmet wait at once.
    bool real_waits = true;
    // False stops the clock between pauses and unmet waits: the work done between them, however
    // long a loaded machine takes for it, takes no time on this clock.
    bool real_time = true;

private:
    const TimePoint start = std::chrono::steady_clock::now();
    mutable std::mutex lock;
    std::vector<duration> taken;
    std::atomic<duration> leaped{duration::zero()};
};

} // namespace zar::test_support

#pragma once

#include "zarorv/util/clock.hpp"

#include <atomic>
#include <chrono>

namespace zar::test_support {

// Real time plus every pause taken on it: a pause ends at once and moves the clock on by its
// length, while a wait for an answer lasts as long as the answer takes (at most until its
// deadline, then the clock stands at that deadline). Minutes of pauses and deadlines that nobody
// meets pass in moments.
class leaping_clock : public zarorv::Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now() + leaped.load(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        const auto shift = leaped.load();
        // Waits the wait's full length in real time only when `real_waits` is set.
        if (real_waits || done())
            return condition.wait_until(lock, deadline - shift, done) || done();
        if (now() < deadline)
            leaped = leaped.load() + (deadline - now());
        return done();
    }

    void sleepFor(std::chrono::steady_clock::duration duration) override { leaped = leaped.load() + duration; }

    // True lets waits for answers take real time; false ends every unmet wait at once.
    bool real_waits = true;

private:
    std::atomic<std::chrono::steady_clock::duration> leaped{};
};

} // namespace zar::test_support

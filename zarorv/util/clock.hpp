#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace zarorv {

// Where a worker thread reads the time and waits for it to pass; tests put a clock they step by
// hand in its place, so no test has to wait for real time.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    // Waits on `condition`, `lock` held, until `done` holds or `deadline` has come; whether `done` holds.
    virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                           const std::function<bool()>& done) = 0;
    // Waits until `duration` has passed on this clock.
    virtual void sleepFor(std::chrono::steady_clock::duration duration);

    // The steady clock with plain condition-variable waits.
    static std::shared_ptr<Clock> steady();
};

} // namespace zarorv

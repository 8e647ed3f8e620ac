#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace zar::devsim {

// Where the simulator reads the time and waits for it to pass; tests put a clock they step by hand
// in its place, so no test has to wait for real time.
class sim_clock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~sim_clock() = default;

    virtual time_point now() const = 0;
    // Waits on `condition`, `lock` held, until `done` holds or `deadline` has come; whether `done` holds.
    virtual bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, time_point deadline,
                            const std::function<bool()>& done) = 0;

    // The steady clock with plain condition-variable waits.
    static std::shared_ptr<sim_clock> steady();
};

} // namespace zar::devsim

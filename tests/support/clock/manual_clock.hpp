/*
 * Joins the library's clock interface to hand-stepped time, so its waits end when their condition
 * holds or a step reaches the deadline.
 */
#pragma once

#include "tests/support/clock/manual_time.hpp"
#include "zarorv/util/clock.hpp"

namespace zar::test_support {

// A library clock that tests step by hand.
class manual_clock : public zarorv::Clock, public manual_time {
public:
    // Qualified, or the override would call itself.
    TimePoint now() const override { return manual_time::now(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        return manual_time::wait_until(lock, condition, deadline, done);
    }
};

} // namespace zar::test_support

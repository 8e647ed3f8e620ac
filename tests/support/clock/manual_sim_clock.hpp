/*
 * Joins the simulator's clock interface to the same hand-stepped time, whose waits tests can
 * inspect by deadline.
 */
#pragma once

#include "devsim/sim/sim_clock.hpp"
#include "tests/support/clock/manual_time.hpp"

namespace zar::test_support {

// A simulator clock that tests step by hand.
class manual_sim_clock : public devsim::sim_clock, public manual_time {
public:
    sim_clock::time_point now() const override { return manual_time::now(); }

    bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                    sim_clock::time_point deadline, const std::function<bool()>& done) override
    {
        // Both bases use this name, so without the qualifier the override would call itself
        // forever.
        return manual_time::wait_until(lock, condition, deadline, done);
    }
};

} // namespace zar::test_support

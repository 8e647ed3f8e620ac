#pragma once

#include "zarorv/util/clock.hpp"

namespace zar::test_support {

// The steady clock with every wait shortened by `factor` (0 makes waits end at once, leaving only
// the work between them); the time it reports is real.
class scaled_clock : public zarorv::Clock {
public:
    explicit scaled_clock(double factor) : factor(factor) {}

    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        const auto start = now();
        const auto left = deadline > start ? deadline - start : TimePoint::duration{};
        const auto scaled = std::chrono::duration_cast<TimePoint::duration>(left * factor);
        return condition.wait_until(lock, start + scaled, done);
    }

private:
    double factor;
};

} // namespace zar::test_support

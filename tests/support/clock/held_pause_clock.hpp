#pragma once

#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/eventually.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>

namespace zar::test_support {

// A leaping clock whose first pause lasts until `go_on` holds, or at most `limit`: a test lets
// another caller in between two steps of the one that pauses, and a caller that rightly keeps the
// other out still goes on after the limit.
class held_pause_clock : public leaping_clock {
public:
    held_pause_clock(std::function<bool()> go_on, std::chrono::milliseconds limit)
        : go_on(std::move(go_on)), limit(limit)
    {}

    void sleepFor(duration pause) override
    {
        if (!holding.exchange(true))
            eventually(go_on, limit);
        leaping_clock::sleepFor(pause);
    }

    // Whether the first pause has begun.
    bool pausing() const { return holding; }

private:
    const std::function<bool()> go_on;
    const std::chrono::milliseconds limit;
    std::atomic<bool> holding{false};
};

} // namespace zar::test_support

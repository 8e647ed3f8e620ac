#pragma once

#include "zarorv/util/clock.hpp"

#include <memory>
#include <mutex>
#include <utility>

namespace zarorv {

// The clock that one kind of wait reads, replaceable by tests so they step or skip long waits
// instead of living through them. The steady clock unless replaced; any thread may use it.
class ClockSlot {
public:
    std::shared_ptr<Clock> get() const
    {
        std::lock_guard guard(lock);
        return clock;
    }
    // An empty pointer puts the steady clock back.
    void set(std::shared_ptr<Clock> replacement)
    {
        std::lock_guard guard(lock);
        clock = replacement ? std::move(replacement) : Clock::steady();
    }

private:
    mutable std::mutex lock;
    std::shared_ptr<Clock> clock = Clock::steady();
};

} // namespace zarorv

#pragma once

#include "zarorv/util/clock.hpp"

#include <chrono>

namespace zarorv::FlexRay {

// The part of a time limit not yet used: the limit less the whole milliseconds since it began.
class TimeLeft {
public:
    TimeLeft(const Clock& clock, std::chrono::milliseconds limit) : clock(clock), start(clock.now()), limit(limit) {}

    std::chrono::milliseconds operator()() const
    {
        return limit - std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start);
    }

private:
    const Clock& clock;
    const Clock::TimePoint start;
    const std::chrono::milliseconds limit;
};

} // namespace zarorv::FlexRay

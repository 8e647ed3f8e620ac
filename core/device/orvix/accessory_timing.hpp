#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zar::core {

// The clock and the pauses of accessory flashing; tests put their own in place.
struct accessory_timing {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds time) {
        std::this_thread::sleep_for(time);
    };
};

} // namespace zar::core

#pragma once

#include <chrono>
#include <thread>

namespace zar::zel {

// The time the server control polls by; tests step a clock of their own in its place.
class poll_clock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~poll_clock() = default;

    virtual time_point now() = 0;
    virtual void sleep_for(std::chrono::milliseconds span) = 0;
};

class steady_poll_clock : public poll_clock {
public:
    time_point now() override { return std::chrono::steady_clock::now(); }
    void sleep_for(std::chrono::milliseconds span) override { std::this_thread::sleep_for(span); }
};

} // namespace zar::zel

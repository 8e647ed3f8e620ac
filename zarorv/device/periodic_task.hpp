#pragma once

#include "zarorv/util/clock.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zarorv {

// Runs a task on a thread of its own, one period after the start and then one period after each
// call ends, until the task answers false or the object is stopped.
class PeriodicTask {
public:
    PeriodicTask(std::chrono::milliseconds period, std::function<bool()> task,
                 std::shared_ptr<Clock> clock = Clock::steady());
    ~PeriodicTask();
    PeriodicTask(const PeriodicTask&) = delete;
    PeriodicTask& operator=(const PeriodicTask&) = delete;

    // Waits for a call under way to end; never called from the task itself.
    void stop();

private:
    void run(std::chrono::milliseconds period, const std::function<bool()>& task, Clock& clock);

    bool stopping = false;
    std::condition_variable condition;
    std::mutex mutex;
    std::thread thread;
};

} // namespace zarorv

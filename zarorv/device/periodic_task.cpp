/*
 * A stoppable timer thread: `run` sleeps on the condition through the clock, and `stop` sets the
 * flag under the mutex, wakes it and joins.
 */
#include "zarorv/device/periodic_task.hpp"

#include <utility>

namespace zarorv {

// `thread` is the last member, so the flag, condition and mutex exist before `run` touches them.
PeriodicTask::PeriodicTask(std::chrono::milliseconds period, std::function<bool()> task, std::shared_ptr<Clock> clock)
    : thread([this, period, task = std::move(task), clock = std::move(clock)] { run(period, task, *clock); })
{}

PeriodicTask::~PeriodicTask()
{
    stop();
}

void PeriodicTask::stop()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    condition.notify_all();
    if (thread.joinable())
        thread.join();
}

void PeriodicTask::run(std::chrono::milliseconds period, const std::function<bool()>& task, Clock& clock)
{
    while (true) {
        {
            std::unique_lock lock(mutex);
            if (clock.waitUntil(lock, condition, clock.now() + period, [this] { return stopping; }))
                return;
        }
        // The lock is released by now, so `stop` can set the flag during a call.
        if (!task())
            return;
    }
}

} // namespace zarorv

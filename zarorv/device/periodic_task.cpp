#include "zarorv/device/periodic_task.hpp"

#include <utility>

namespace zarorv {

PeriodicTask::PeriodicTask(std::chrono::milliseconds period, std::function<bool()> task)
    : thread([this, period, task = std::move(task)] { run(period, task); })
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

void PeriodicTask::run(std::chrono::milliseconds period, const std::function<bool()>& task)
{
    while (true) {
        {
            std::unique_lock lock(mutex);
            const auto deadline = std::chrono::steady_clock::now() + period;
            if (condition.wait_until(lock, deadline, [this] { return stopping; }))
                return;
        }
        if (!task())
            return;
    }
}

} // namespace zarorv

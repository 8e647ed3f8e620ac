#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace zar::test_support {

// Time that passes only when a test steps it, and waits on it that a test can see. A wait sleeps
// on its condition variable until notified, so a missing notification still shows as a hang; a
// step takes each wait's mutex before it notifies it, so none misses the step.
class manual_time {
public:
    using time_point = std::chrono::steady_clock::time_point;

    time_point now() const { return current.load(); }

    void advance(std::chrono::steady_clock::duration step)
    {
        std::lock_guard guard(lock);
        current = current.load() + step;
        for (const auto& entry : waiting) {
            // Once the waiter's mutex is ours, it is asleep in its wait or has yet to read the time.
            entry.mutex->lock();
            entry.mutex->unlock();
            entry.condition->notify_all();
        }
    }

    // The deadlines of the waits in progress, earliest first.
    std::vector<time_point> deadlines() const
    {
        std::lock_guard guard(lock);
        std::vector<time_point> sorted;
        for (const auto& entry : waiting)
            sorted.push_back(entry.deadline);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    // Whether exactly one wait is in progress and it ends `wait` from now.
    bool waits_for(std::chrono::steady_clock::duration wait) const
    {
        std::lock_guard guard(lock);
        return waiting.size() == 1 && waiting.front().deadline == now() + wait;
    }

    // Whether a wait in progress, among any others, ends `wait` from now.
    bool has_wait_for(std::chrono::steady_clock::duration wait) const
    {
        std::lock_guard guard(lock);
        return std::any_of(waiting.begin(), waiting.end(),
                           [&](const pending_wait& entry) { return entry.deadline == now() + wait; });
    }

    bool wait_until(std::unique_lock<std::mutex>& held, std::condition_variable& condition, time_point deadline,
                    const std::function<bool()>& done)
    {
        {
            const registration registered(*this, held, {held.mutex(), &condition, deadline});
            while (!done() && now() < deadline)
                condition.wait(held);
        }
        return done();
    }

private:
    struct pending_wait {
        std::mutex* mutex;
        std::condition_variable* condition;
        time_point deadline;
    };

    // Adds and removes a wait with the waiter's mutex released: a step takes the clock's lock
    // first and the waiter's second, never the other way round.
    class registration {
    public:
        registration(manual_time& time, std::unique_lock<std::mutex>& held, pending_wait entry)
            : time(time), held(held), entry(entry)
        {
            held.unlock();
            {
                std::lock_guard guard(time.lock);
                time.waiting.push_back(entry);
            }
            held.lock();
        }
        ~registration()
        {
            held.unlock();
            {
                std::lock_guard guard(time.lock);
                time.waiting.erase(std::find_if(time.waiting.begin(), time.waiting.end(), [&](const pending_wait& w) {
                    return w.condition == entry.condition && w.deadline == entry.deadline;
                }));
            }
            held.lock();
        }
        registration(const registration&) = delete;
        registration& operator=(const registration&) = delete;

    private:
        manual_time& time;
        std::unique_lock<std::mutex>& held;
        const pending_wait entry;
    };

    mutable std::mutex lock;
    std::atomic<time_point> current{};
    std::vector<pending_wait> waiting;
};

} // namespace zar::test_support

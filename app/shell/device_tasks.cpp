/*
 * Runs device work off the GUI thread and holds other calls back until none is left. `run()`
 * counts a task twice: `running_` falls in `ended()`, after the continuation, while the count in
 * `pool_` falls as soon as the task returns, so `wait()` needs no event loop to finish. Calls
 * queued by `when_idle()` leave in order through `run_waiting()`, called by `ended()` or by the
 * `idle` signal of `device_work`.
 */
#include "app/shell/device_tasks.hpp"

#include "app/devices/device_work.hpp"
#include "app/devices/run_off_gui.hpp"

#include <condition_variable>
#include <mutex>

namespace zar::zel {

// This window's tasks still on the pool, for wait().
struct device_tasks::pool_count {
    std::mutex mutex;
    std::condition_variable none;
    int running = 0;

    void enter()
    {
        const std::lock_guard lock(mutex);
        ++running;
    }

    void leave()
    {
        const std::lock_guard lock(mutex);
        if (--running == 0)
            none.notify_all();
    }
};

device_tasks::device_tasks(QObject* parent) : QObject(parent), pool_(std::make_shared<pool_count>())
{
    connect(&device_work::instance(), &device_work::idle, this, &device_tasks::run_waiting);
}

bool device_tasks::idle() const
{
    return !busy() && !device_work::instance().running();
}

void device_tasks::run(QObject* context, const QString& doing, work task, continuation then)
{
    if (stopped_)
        return;
    // Held back by a flash, the task counts as nothing yet, or the flash would wait for it.
    device_work& all_work = device_work::instance();
    if (all_work.holding()) {
        QObject* owner = context != nullptr ? context : this;
        // A null QPointer looks the same for a context that died and one never given;
        // `had_context` tells them apart, and only the death drops the task.
        all_work.when_free(owner, [self = QPointer<device_tasks>(this), context = QPointer<QObject>(context),
                                   had_context = context != nullptr, doing, task, then] {
            if (self && (context || !had_context))
                self->run(context, doing, task, then);
        });
        return;
    }
    doing_ = doing;
    if (running_++ == 0)
        emit busy_changed(true);
    // Entered before the hand-over, so a `wait()` right after this also covers a task not yet
    // started.
    pool_->enter();
    // Counted out when the task returns or throws, or is dropped unrun.
    std::shared_ptr<void> ticket(nullptr, [count = pool_](void*) { count->leave(); });
    auto counted = [task = std::move(task), ticket = std::move(ticket)]() mutable {
        // The local releases the ticket when this call ends, not whenever the closure is
        // destroyed.
        const auto returning = std::move(ticket);
        return task();
    };
    run_off_gui(this, std::move(counted),
                [this, guard = QPointer<QObject>(context), then = std::move(then)](bool done) {
                    if (guard)
                        then(done);
                    // Last, so a continuation that starts another task takes `running_` from 1 to
                    // 2 and back to 1: no `busy_changed`, and waiting calls stay queued.
                    ended();
                });
}

void device_tasks::when_idle(QObject* context, std::function<void()> call)
{
    if (stopped_)
        return;
    if (idle()) {
        call();
        return;
    }
    waiting_.emplace_back(context, std::move(call));
}

void device_tasks::wait()
{
    std::unique_lock lock(pool_->mutex);
    pool_->none.wait(lock, [this] { return pool_->running == 0; });
}

void device_tasks::stop()
{
    stopped_ = true;
    waiting_.clear();
}

void device_tasks::ended()
{
    if (--running_ == 0)
        emit busy_changed(false);
    run_waiting();
}

void device_tasks::run_waiting()
{
    // A waiting call may start a task again; what waits behind it keeps waiting.
    while (idle() && !waiting_.empty()) {
        // Moved out and erased first, as the call may itself append to `waiting_` or clear it.
        auto [context, call] = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (context)
            call();
    }
}

} // namespace zar::zel

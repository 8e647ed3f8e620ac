#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>
#include <mutex>
#include <utility>

namespace zar::zel {

// Qt orders a task it hands to its thread pool, or a call it queues for another thread, with a futex
// and atomics that ThreadSanitizer cannot see in Debian's uninstrumented Qt, so it reports the task's
// or the call's own bytes as racing. Each hand-over below also passes through this mutex: the sender
// holds it while Qt copies the call, the receiver takes it before reading anything of it. It is held
// for no longer than a copy and never while anything else is waited for.
std::mutex& handover_mutex();

namespace handover_detail {

// Called first on the receiving side, before any byte of the handed-over call is read.
inline void take_handover()
{
    const std::lock_guard seen(handover_mutex());
}

template <typename Task>
class pool_task final : public QRunnable {
public:
    explicit pool_task(Task task) : task_(std::move(task)) {}

    void run() override
    {
        take_handover();
        task_();
    }

private:
    Task task_;
};

} // namespace handover_detail

// Runs `task` on the global thread pool.
template <typename Task>
void start_on_pool(Task task)
{
    const std::lock_guard handing(handover_mutex());
    QThreadPool::globalInstance()->start(new handover_detail::pool_task<Task>(std::move(task)));
}

// Queues `call` to run on the thread of `receiver` (dropped if `receiver` is destroyed first, as with
// any queued call). `receiver` must outlive this call.
template <typename Call>
void post_to(QObject* receiver, Call call)
{
    const std::lock_guard handing(handover_mutex());
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)]() mutable {
            handover_detail::take_handover();
            call();
        },
        Qt::QueuedConnection);
}

} // namespace zar::zel

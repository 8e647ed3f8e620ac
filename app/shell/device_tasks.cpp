#include "app/shell/device_tasks.hpp"

#include "app/devices/device_work.hpp"
#include "app/devices/run_off_gui.hpp"

#include <QFutureWatcher>

namespace zar::zel {

device_tasks::device_tasks(QObject* parent) : QObject(parent)
{
    connect(&device_work::instance(), &device_work::idle, this, &device_tasks::run_waiting);
}

bool device_tasks::idle() const
{
    return !busy() && !device_work::instance().running();
}

void device_tasks::run(QObject* context, const QString& doing, work task, continuation then)
{
    doing_ = doing;
    if (running_++ == 0)
        emit busy_changed(true);
    run_off_gui(this, std::move(task), [this, guard = QPointer<QObject>(context), then = std::move(then)](bool done) {
        if (guard)
            then(done);
        ended();
    });
}

void device_tasks::when_idle(QObject* context, std::function<void()> call)
{
    if (idle()) {
        call();
        return;
    }
    waiting_.emplace_back(context, std::move(call));
}

void device_tasks::wait()
{
    for (auto* watcher : findChildren<QFutureWatcher<bool>*>(Qt::FindDirectChildrenOnly))
        watcher->waitForFinished();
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
        auto [context, call] = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (context)
            call();
    }
}

} // namespace zar::zel

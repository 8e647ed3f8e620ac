#include "app/shell/device_tasks.hpp"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace zar::zel {

device_tasks::device_tasks(QObject* parent) : QObject(parent) {}

void device_tasks::run(QObject* context, const QString& doing, work task, continuation then)
{
    doing_ = doing;
    if (running_++ == 0)
        emit busy_changed(true);
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this,
            [this, watcher, guard = QPointer<QObject>(context), then = std::move(then)] {
                watcher->deleteLater();
                if (guard)
                    then(watcher->result());
                ended();
            });
    watcher->setFuture(QtConcurrent::run(std::move(task)));
}

void device_tasks::when_idle(QObject* context, std::function<void()> call)
{
    if (!busy()) {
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
    if (--running_ > 0)
        return;
    emit busy_changed(false);
    // A waiting call may start a task again; what waits behind it keeps waiting.
    while (!busy() && !waiting_.empty()) {
        auto [context, call] = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (context)
            call();
    }
}

} // namespace zar::zel

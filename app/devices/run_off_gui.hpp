#pragma once

#include "app/devices/device_work.hpp"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace zar::zel {

// Runs `work`, which may wait for a device, on the global thread pool and hands its result to `done`
// on the GUI thread. When `context` is destroyed first the result is dropped: `done` never runs, so
// it may use `context` freely, and it may even end with `context` gone. `work` must not touch widgets.
// The work counts as device work until it returns, whatever becomes of `context`.
template <typename Work, typename Done>
void run_off_gui(QObject* context, Work work, Done done)
{
    using result = std::invoke_result_t<Work>;
    const QFuture<result> future = QtConcurrent::run(std::move(work));
    device_work& counter = device_work::instance();
    counter.started();
    auto* counting = new QFutureWatcher<result>(&counter);
    QObject::connect(counting, &QFutureWatcher<result>::finished, &counter, [counting, &counter] {
        counting->deleteLater();
        counter.ended();
    });
    counting->setFuture(future);
    // A child of the context, so it and its link to `done` go with it.
    auto* watcher = new QFutureWatcher<result>(context);
    QObject::connect(watcher, &QFutureWatcher<result>::finished, context, [watcher, done = std::move(done)] {
        result value = watcher->result();
        watcher->deleteLater();
        done(std::move(value));
    });
    watcher->setFuture(future);
}

} // namespace zar::zel

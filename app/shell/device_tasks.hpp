#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zar::zel {

// Device work of the main window that can wait for a silent device runs here, on the thread pool,
// never on the GUI thread, while the window shows that it is busy. Changes of the device list
// (refresh, detach) wait until no device work runs, this window's or a page's, so no device object
// is destroyed under a task.
class device_tasks : public QObject {
    Q_OBJECT

public:
    using work = std::function<bool()>;
    using continuation = std::function<void(bool)>;

    explicit device_tasks(QObject* parent = nullptr);

    // A task of the window runs.
    bool busy() const { return running_ > 0; }
    // No device work runs at all.
    bool idle() const;
    // What the latest running task does, for the busy indicator.
    const QString& doing() const { return doing_; }

    // `task` runs on the pool; `then` gets its result on the GUI thread unless `context` is gone
    // by then. Calls waiting for idleness run after `then`. Asked for while a flash holds device
    // work back, the task runs once the flash has ended, unless `context` is gone by then.
    void run(QObject* context, const QString& doing, work task, continuation then);
    // Runs `call` now when no device work runs, otherwise once the last has ended (skipped when
    // `context` is gone by then).
    void when_idle(QObject* context, std::function<void()> call);
    // Blocks until every running task of the window has returned; their continuations do not run.
    void wait();
    // The window stops: from now on no task starts and no call waits for idleness; the calls
    // waiting now are dropped.
    void stop();

signals:
    void busy_changed(bool busy);

private:
    struct pool_count;

    void ended();
    void run_waiting();

    int running_ = 0;
    bool stopped_ = false;
    QString doing_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
    // Shared with the tasks, which may return after the window has gone.
    std::shared_ptr<pool_count> pool_;
};

} // namespace zar::zel

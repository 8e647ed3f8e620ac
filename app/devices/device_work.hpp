#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

namespace zar::zel {

// Counts the device work running on the thread pool anywhere in the program (GUI thread only). A
// device object is destroyed only while none runs, so no task ever uses a device that has gone.
// A flash holds back new work from when it is asked for until it ends, so no request reaches a
// device while it is being flashed.
class device_work : public QObject {
    Q_OBJECT

public:
    static device_work& instance();

    bool running() const { return running_ > 0; }
    void started() { ++running_; }
    void ended();

    // A flash has been asked for: work asked for from now on waits for release().
    void hold() { ++holds_; }
    // The flash has ended: the work held back starts, in the order it was asked for.
    void release();
    bool holding() const { return holds_ > 0; }
    // Runs `start` now, or once the flash holding new work back has ended; dropped when `context`
    // is gone by then.
    void when_free(QObject* context, std::function<void()> start);
    // For the program's stop: blocks until no work runs, each answer delivered on the way while
    // what it uses still exists (GUI thread). A flash's thread must have been joined before.
    void finish();

signals:
    // The last piece of work has ended.
    void idle();

private:
    int running_ = 0;
    int holds_ = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> held_;
};

} // namespace zar::zel

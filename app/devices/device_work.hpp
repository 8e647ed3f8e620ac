#pragma once

#include <QObject>

namespace zar::zel {

// Counts the device work running on the thread pool anywhere in the program (GUI thread only). A
// device object is destroyed only while none runs, so no task ever uses a device that has gone.
class device_work : public QObject {
    Q_OBJECT

public:
    static device_work& instance();

    bool running() const { return running_ > 0; }
    void started() { ++running_; }
    void ended();

signals:
    // The last piece of work has ended.
    void idle();

private:
    int running_ = 0;
};

} // namespace zar::zel

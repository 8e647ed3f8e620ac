#include "app/devices/device_work.hpp"

#include <QCoreApplication>
#include <QThreadPool>

namespace zar::zel {

device_work& device_work::instance()
{
    static device_work counter;
    return counter;
}

void device_work::ended()
{
    if (--running_ == 0)
        emit idle();
}

void device_work::release()
{
    if (holds_ > 0)
        --holds_;
    // A held start may ask for a flash again; what it holds back waits for that one.
    while (!holding() && !held_.empty()) {
        auto [context, start] = std::move(held_.front());
        held_.erase(held_.begin());
        if (context)
            start();
    }
}

void device_work::when_free(QObject* context, std::function<void()> start)
{
    if (!holding()) {
        start();
        return;
    }
    held_.emplace_back(context, std::move(start));
}

void device_work::finish()
{
    while (running()) {
        // Each task posts its answer here before it returns; an answer may start more work.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(this);
    }
}

} // namespace zar::zel

/*
 * Reports when the first top-level window is shown, then ends the program. A routine registered
 * before the application exists installs an event filter as the application is constructed; the
 * filter prints once and queues the quit.
 */
#include "bench/startup/shown_probe.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class shown_filter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!reported_ && event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
            reported_ = true;
            const char* spawned = std::getenv("ZAR_SPAWN_NS");
            // The monotonic clock is shared by all processes, so the parent's reading can be
            // subtracted here. Without the variable the raw clock value is printed.
            std::printf("shown %lld\n", monotonic_ns() - (spawned != nullptr ? std::atoll(spawned) : 0));
            std::fflush(stdout);
            // Shown before the loop runs: the quit waits for it.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool reported_ = false;
};

void add_filter()
{
    // The application is the filter's parent and deletes it.
    QCoreApplication::instance()->installEventFilter(new shown_filter(QCoreApplication::instance()));
}

} // namespace

void install_shown_probe()
{
    qAddPreRoutine(add_filter);
}

/*
 * Turns the Qt event loop while polling for a condition.
 */
#include "tests/app/support/settle.hpp"

#include "app/shell/main_window.hpp"
#include "tests/support/eventually.hpp"

#include <QCoreApplication>

namespace zar::test_support {

bool eventually_gui(const std::function<bool()>& done)
{
    return eventually([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

bool settled(zar::zel::main_window& window)
{
    const bool idle = eventually_gui([&] { return window.tasks().idle(); });
    // Queued reports, removals and deletions follow the last task.
    QCoreApplication::processEvents();
    // Deferred deletions are requested by type because processEvents does not deliver them all
    // here. This also runs after a timeout, and the result still tells whether the tasks became
    // idle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return idle;
}

} // namespace zar::test_support

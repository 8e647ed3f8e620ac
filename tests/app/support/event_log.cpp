/*
 * Starts the application for tests and records what it logs or shows. An event_log makes sure the
 * application runs, then listens on its event manager until it is destroyed, storing lines under a
 * lock because they may come from other threads.
 */
#include "tests/app/support/event_log.hpp"

#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"
#include "app/toasts/popup_message.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "tests/app/support/no_devices.hpp"

#include <QLabel>
#include <QTimer>

namespace zar::test_support {

void start_application_once()
{
    zar::zel::application& app = zar::zel::application::instance();
    // An existing event manager marks the application as started, so later calls do nothing.
    if (app.event_manager() != nullptr)
        return;
    // Queued before run so that it fires once the event loop turns; closing the window is what
    // lets run return.
    QTimer::singleShot(0, [&app] { app.main_window()->close(); });
    app.run({"zar-zel"}, no_devices);
}

event_log::event_log()
{
    start_application_once();
    id_ = zar::zel::application::instance().event_manager()->add_listener(
        [this](const std::string& text, zar::core::event_level level) {
            const std::lock_guard hold(lock_);
            lines.emplace_back(QString::fromStdString(text), level);
        });
}

event_log::~event_log()
{
    // The listener holds this object's address, so it must be gone before the lines and the lock
    // are.
    zar::zel::application::instance().event_manager()->remove_listener(id_);
}

QStringList event_log::at(zar::core::event_level level) const
{
    const std::lock_guard hold(lock_);
    QStringList found;
    for (const auto& [text, l] : lines) {
        if (l == level)
            found << text;
    }
    return found;
}

QStringList toast_texts()
{
    QStringList texts;
    for (QWidget* toast : zar::zel::popup_message::shown()) {
        if (auto* label = toast->findChild<QLabel*>())
            texts << label->text();
    }
    return texts;
}

} // namespace zar::test_support

/*
 * Looks up the event manager on each call; text logged before the application has one is dropped.
 */
#include "app/application/log_event.hpp"

#include "app/application/application.hpp"
#include "core/diagnostics/event_manager.hpp"

namespace zar::zel {

void log_event(const QString& text, core::event_level level)
{
    if (core::event_manager* events = application::instance().event_manager())
        events->log(text.toStdString(), level);
}

} // namespace zar::zel

#pragma once

#include "core/diagnostics/event_level.hpp"

#include <QString>

namespace zar::zel {

// Logs through the application's event manager, when there is one; callable from any thread.
void log_event(const QString& text, core::event_level level);

} // namespace zar::zel

#pragma once

#include "core/diagnostics/event_manager.hpp"

namespace zar::core {

// Logs every event of the device library through `events` at info level. At most one forwarding is
// registered at a time: a call while one is registered changes nothing.
void forward_library_events(event_manager* events);

// Removes the forwarding, so no library event reaches its event manager any more; the application
// calls it before destroying that event manager. A later forward_library_events registers anew.
void stop_library_event_forwarding();

} // namespace zar::core

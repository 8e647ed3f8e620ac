#pragma once

#include "core/diagnostics/event_manager.hpp"

namespace zar::core {

// Logs through `events` (when there is one) a warning for each device node or adapter that discovery
// met refused for the first time in this run, naming it and what gives access.
void log_access_refusals(event_manager* events);

} // namespace zar::core

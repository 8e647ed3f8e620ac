#pragma once

#include <string>

namespace zar::core {

class event_manager;

// Logs a warning when a configured server address does not use https; null `events` logs nothing.
void warn_unless_https(const std::string& address, event_manager* events);

} // namespace zar::core

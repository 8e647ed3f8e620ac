#pragma once

#include "core/diagnostics/defer_obj.hpp"
#include "core/diagnostics/event_manager.hpp"

#include <string>

namespace zar::core {

// Pushes `line` onto the context path; the returned guard pops it, also during unwinding.
[[nodiscard]] defer_obj enter_context(event_manager* events, const std::string& line);

// Switches one of the event manager's formatting flags on; the returned guard switches it off
// (off, not back to what it was).
[[nodiscard]] defer_obj switch_on(event_manager* events, void (event_manager::*flag)(bool));

} // namespace zar::core

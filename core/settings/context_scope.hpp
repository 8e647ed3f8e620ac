#pragma once

#include "core/diagnostics/defer_obj.hpp"
#include "core/diagnostics/event_manager.hpp"

#include <cstddef>
#include <string_view>

namespace zar::core {

// One line of the calling thread's context path, "<verb> <name>" or "<verb> array index <index>",
// from construction to destruction (also during unwinding). Costs no text until a message is logged.
class context_line {
public:
    context_line(event_manager* events, std::string_view verb, std::string_view name) : events_(events)
    {
        events_->enter_line(verb, name);
    }
    context_line(event_manager* events, std::string_view verb, std::size_t index) : events_(events)
    {
        events_->enter_line(verb, index);
    }
    ~context_line() { events_->leave_line(); }

    context_line(const context_line&) = delete;
    context_line& operator=(const context_line&) = delete;

private:
    event_manager* events_;
};

// Switches one of the event manager's formatting flags on; the returned guard switches it off
// (off, not back to what it was).
[[nodiscard]] defer_obj switch_on(event_manager* events, void (event_manager::*flag)(bool));

} // namespace zar::core

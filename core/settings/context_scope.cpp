#include "core/settings/context_scope.hpp"

namespace zar::core {

defer_obj enter_context(event_manager* events, const std::string& line)
{
    events->push_context(line);
    return defer_obj([events] { events->pop_context(); });
}

defer_obj switch_on(event_manager* events, void (event_manager::*flag)(bool))
{
    (events->*flag)(true);
    return defer_obj([events, flag] { (events->*flag)(false); });
}

} // namespace zar::core

/*
 * Sets an event manager flag and returns a guard whose callback clears it when the guard ends.
 */
#include "core/settings/context_scope.hpp"

namespace zar::core {

defer_obj switch_on(event_manager* events, void (event_manager::*flag)(bool))
{
    (events->*flag)(true);
    // The lambda keeps only the pointer, so the event manager must outlive the guard.
    return defer_obj([events, flag] { (events->*flag)(false); });
}

} // namespace zar::core

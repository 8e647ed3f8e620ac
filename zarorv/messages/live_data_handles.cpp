/*
 * Draws live-data handles from an atomic counter without taking a lock.
 */
#include "zarorv/messages/live_data_handles.hpp"

#include "zarorv/events/event_manager.hpp"

namespace zarorv {

LiveDataHandles& LiveDataHandles::process()
{
    static LiveDataHandles handles;
    return handles;
}

uint32_t LiveDataHandles::next()
{
    uint32_t previous = last.load();
    uint32_t handle = 0;
    // A failed exchange reloads `previous`, so the handle is worked out again; afterwards
    // `previous` is the value this call replaced, and only the call that wrapped reports.
    do {
        handle = previous >= lastHandle ? 1 : previous + 1;
    } while (!last.compare_exchange_weak(previous, handle));
    if (previous >= lastHandle)
        EventManager::GetInstance().add(APIEvent::Type::LiveDataInvalidHandle, APIEvent::Severity::Error);
    return handle;
}

} // namespace zarorv

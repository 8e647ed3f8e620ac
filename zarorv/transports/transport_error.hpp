#pragma once

#include "zarorv/events/api_event.hpp"
#include "zarorv/events/event_manager.hpp"

namespace zarorv {

// An error of a transport, raised before any device is known to tag it with.
inline void addTransportError(APIEvent::Type type)
{
    EventManager::GetInstance().add(type, APIEvent::Severity::Error);
}

} // namespace zarorv

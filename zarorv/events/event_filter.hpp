#pragma once

#include "zarorv/events/api_event.hpp"

#include <functional>
#include <memory>
#include <string>

namespace zarorv {

// Selects events for a callback; every field left at its default matches everything.
struct EventFilter {
    APIEvent::Type type = static_cast<APIEvent::Type>(0); // 0: every type
    APIEvent::Severity severity = APIEvent::Severity::Any;
    bool matchOnDevicePtr = false;
    const DeviceIdentity* device = nullptr; // compared by identity only
    std::string serial;                     // empty: every event, else only a live device with this serial

    bool match(const APIEvent& event) const;
};

struct EventCallback {
    std::function<void(std::shared_ptr<APIEvent>)> callback;
    std::shared_ptr<EventFilter> filter; // empty: every event
};

} // namespace zarorv

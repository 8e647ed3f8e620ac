#pragma once

#include "zarorv/events/api_event.hpp"

#include <functional>

namespace zarorv {

// How the parts of a device raise events: a copy of the device's function, which tags each event
// with that device.
using ReportFunction = std::function<void(APIEvent::Type, APIEvent::Severity)>;

// Reports `type` as an error and gives false: how a reader or writer refuses a message.
inline bool refuseWith(const ReportFunction& report, APIEvent::Type type)
{
    report(type, APIEvent::Severity::Error);
    return false;
}

} // namespace zarorv

#pragma once

#include "zarorv/events/api_event.hpp"

#include <functional>

namespace zarorv {

// How the parts of a device raise events: a copy of the device's function, which tags each event
// with that device.
using ReportFunction = std::function<void(APIEvent::Type, APIEvent::Severity)>;

} // namespace zarorv

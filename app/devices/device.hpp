#pragma once

#include "core/device/device.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zar::zel {

// The shell holds the device layer's devices.
using device = core::device;
using device_list = std::vector<std::unique_ptr<device>>;
// The device list of the application, keyed by description.
using device_map = std::unordered_map<QString, std::unique_ptr<device>>;

// The device layer forwards library events to the event manager; stop ends it before that goes.
using core::stop_library_event_forwarding;

} // namespace zar::zel

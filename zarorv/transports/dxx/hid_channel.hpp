#pragma once

#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zarorv {

// A USB HID device (kind 2) through hidapi-hidraw: the interrupt reports as the data stream, and
// feature reports. Null when the device cannot be opened.
std::unique_ptr<DxxChannel> openHidChannel(const std::string& path);

// The HID interfaces present, each a function of its USB device.
std::vector<DxxInterface> hidInterfaces();

} // namespace zarorv

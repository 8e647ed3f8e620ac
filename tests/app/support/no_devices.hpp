#pragma once

#include "app/devices/device.hpp"
#include "app/shell/main_window.hpp"

namespace zar::test_support {

// Discovery that finds nothing. A window or program under test discovers through this or through a
// service the test started, never through the program's own discovery: that asks the device-sharing
// service on the default port, where whatever else runs on the machine may answer.
zel::device_list no_devices();

// A main window setup that discovers through no_devices.
zel::main_window_setup without_devices();

} // namespace zar::test_support

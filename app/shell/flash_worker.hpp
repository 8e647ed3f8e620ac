#pragma once

#include "app/devices/device_handle.hpp"
#include "core/device/status_callback.hpp"

#include <functional>
#include <string>

namespace zar::zel {

class main_window;

inline constexpr const char* device_flash_failed = "Failed to update firmware";
inline constexpr const char* accessory_flash_failed = "Failed to update accessory firmware";

// A flash as the worker runs it: true when it succeeded. A failed one may set `failure` to what the
// user is told in place of the plain failure line.
using flash_call = std::function<bool(const core::status_callback&, std::string& failure)>;

// The body of the main window's flash worker. Runs `flash`, whose lines go to the loader, then hands
// the outcome to the GUI thread in this order: the error box and log line of a failure, the loader's
// close, which decides about `flashed`, the list refresh after a failed device flash, and the end of
// the flash as device work, which first starts the device work held back since the flash was asked
// for. An exception out of the flash is a failure.
void run_flash(main_window& window, const flash_call& flash, bool accessory, device_handle flashed);

} // namespace zar::zel

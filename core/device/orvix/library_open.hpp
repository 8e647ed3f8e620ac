#pragma once

#include "zarorv/device/device.hpp"

namespace zar::core {

// With this flag the bootloader extension checks the firmware only of a device that fails to open.
inline constexpr zarorv::Device::OpenFlags library_open_flags = 1;

// Lets the library go on after a report, a question (a re-flash of a device that did not open)
// included.
inline constexpr auto library_proceed = zarorv::Device::OpenDirective::Proceed;

} // namespace zar::core

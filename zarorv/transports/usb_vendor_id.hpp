#pragma once

#include <cstdint>

namespace zarorv {

// The maker's USB vendor id, chosen at build time (the CMake cache variable ZAR_USB_VENDOR_ID).
inline constexpr uint16_t makerUsbVendorId = ZAR_USB_VENDOR_ID;

} // namespace zarorv

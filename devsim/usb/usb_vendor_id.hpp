#pragma once

#include <cstdint>

namespace zar::devsim {

// The maker's USB vendor id, the same build-time constant the library looks for.
inline constexpr std::uint16_t maker_usb_vendor_id = ZAR_USB_VENDOR_ID;

} // namespace zar::devsim

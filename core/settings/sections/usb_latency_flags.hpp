#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/field_list.hpp"

namespace zar::core {

// The two device switches of the smaller CAN adapters, bits 0 and 1 of a 4-byte flag area whose
// other bits belong to no member and are never touched.
struct usb_latency_flags {
    bit_field<bool, 1> disable_usb_check_on_boot;
    bit_field<bool, 1> enable_latency_test;
};
ZAR_SETTINGS_FIELDS(usb_latency_flags, 2, (disable_usb_check_on_boot)(enable_latency_test));

} // namespace zar::core

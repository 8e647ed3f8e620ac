#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/field_list.hpp"

namespace zar::core {

// The start-up switches of the Tesk-A2B and the Kelder models, bits 0 and 1 of a 2-byte area whose
// other bits belong to no member. The TOVEN family keeps the same two switches in the other order.
struct tesk_flags {
    bit_field<bool, 1> enable_latency_test;
    bit_field<bool, 1> disable_usb_check_on_boot;
};
ZAR_SETTINGS_FIELDS(tesk_flags, 2, (enable_latency_test)(disable_usb_check_on_boot));

} // namespace zar::core

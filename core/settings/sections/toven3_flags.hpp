#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/field_list.hpp"

namespace zar::core {

// The device-wide switches of the TOVEN family, bits 0 to 5 of a 4-byte flag area whose other bits
// belong to no member and are never touched.
struct toven3_flags {
    bit_field<bool, 1> disable_usb_check_on_boot;
    bit_field<bool, 1> enable_latency_test;
    bit_field<bool, 1> bus_message_to_android;
    bit_field<bool, 1> enable_pc_ethernet_comm;
    bit_field<bool, 1> enable_default_logger;
    bit_field<bool, 1> enable_default_upload;
};
ZAR_SETTINGS_FIELDS(
    toven3_flags, 6,
    (disable_usb_check_on_boot)(enable_latency_test)(bus_message_to_android)(enable_pc_ethernet_comm)(enable_default_logger)(enable_default_upload));

} // namespace zar::core

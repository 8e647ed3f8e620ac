#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// Network kind of the switchable channels of the Orvix TOVEN 2.
enum class toven2_selectable_network : std::uint16_t {
    dwcan = 0,
    lsftcan = 1,
    swcan = 2,
};

// Same rows as the TOVEN 2 switch, but a setting of its own.
enum class marlo_selectable_network : std::uint16_t {
    dwcan = 0,
    lsftcan = 1,
    swcan = 2,
};

enum class toven3_selectable_network : std::uint16_t {
    dwcan = 0,
    lsftcan = 1,
    swcan = 2,
    lin = 3,
};

// The Tesk-Sennet has no low-speed fault-tolerant CAN, so 1 is unnamed.
enum class tesksennet_selectable_network : std::uint16_t {
    dwcan = 0,
    swcan = 2,
};

enum class power_management : std::uint16_t {
    disabled = 0,
    power_management = 1,
    instant_wakeup = 2,
};

// Host interface of the Brelo 4-4.
enum class brelo4_4_interface : std::uint8_t {
    usb = 0,
    ethernet = 1,
};

// Port through which the embedded Linux system is configured.
enum class toven3_linux_config_port : std::uint8_t {
    usb = 0,
    ethernet_1 = 1,
};

enum class toven3_linux_wifi_antenna : std::uint8_t {
    internal = 0,
    external = 1,
};

// Time source of the embedded Linux system; stored in a whole 32-bit word.
enum class toven3_linux_time_sync : std::uint32_t {
    disabled = 0,
    automatic = 1,
    ntp_only = 2,
    gps_only = 3,
};

template <>
const option_table<toven2_selectable_network>& options_of<toven2_selectable_network>();
template <>
const option_table<marlo_selectable_network>& options_of<marlo_selectable_network>();
template <>
const option_table<toven3_selectable_network>& options_of<toven3_selectable_network>();
template <>
const option_table<tesksennet_selectable_network>& options_of<tesksennet_selectable_network>();
template <>
const option_table<power_management>& options_of<power_management>();
template <>
const option_table<brelo4_4_interface>& options_of<brelo4_4_interface>();
template <>
const option_table<toven3_linux_config_port>& options_of<toven3_linux_config_port>();
template <>
const option_table<toven3_linux_wifi_antenna>& options_of<toven3_linux_wifi_antenna>();
template <>
const option_table<toven3_linux_time_sync>& options_of<toven3_linux_time_sync>();

} // namespace zar::core

#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// Arbitration-phase bit rate of a CAN channel; the numbers are the device's codes, not in rate order.
enum class can_baud_rate : std::uint8_t {
    bps_20000 = 0,
    bps_33333 = 1,
    bps_50000 = 2,
    bps_62500 = 3,
    bps_83333 = 4,
    bps_100000 = 5,
    bps_125000 = 6,
    bps_250000 = 7,
    bps_500000 = 8,
    bps_800000 = 9,
    bps_1000000 = 10,
    bps_666667 = 11,
};

enum class can_mode : std::uint8_t {
    normal = 0,
    listen_only = 3,
};

// Whether a CAN channel's bit timing comes from its baud rate or from its time quanta.
enum class can_timing_mode : std::uint8_t {
    baud_rate = 0,
    tq_timing = 1,
};

// Data-phase bit rate of CAN FD.
enum class canfd_baud_rate : std::uint8_t {
    bps_500000 = 8,
    bps_1000000 = 9,
    bps_2000000 = 12,
    bps_4000000 = 13,
    bps_5000000 = 14,
    bps_8000000 = 16,
    bps_10000000 = 17,
};

enum class canfd_mode : std::uint8_t {
    none = 0,
    enabled = 1,
    enabled_brs = 2,
    enabled_iso = 3,
    enabled_brs_iso = 4,
};

// Transceiver mode of a single-wire CAN channel.
enum class swcan_transceiver : std::uint8_t {
    automatic = 0,
    enabled = 1,
    disabled = 2,
    high_voltage = 3,
    high_speed = 4,
};

enum class swcan_auto_switch : std::uint16_t {
    disabled = 0,
    no_resistor = 1,
    with_resistor = 2,
    disabled_resistor_enabled = 3,
};

template <>
const option_table<can_baud_rate>& options_of<can_baud_rate>();
template <>
const option_table<can_mode>& options_of<can_mode>();
template <>
const option_table<can_timing_mode>& options_of<can_timing_mode>();
template <>
const option_table<canfd_baud_rate>& options_of<canfd_baud_rate>();
template <>
const option_table<canfd_mode>& options_of<canfd_mode>();
template <>
const option_table<swcan_transceiver>& options_of<swcan_transceiver>();
template <>
const option_table<swcan_auto_switch>& options_of<swcan_auto_switch>();

} // namespace zar::core

#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// Bit rate of a LIN or K-line channel; each number is the rate itself in bit/s.
enum class lin_baud_rate : std::uint32_t {
    bps_4800 = 4800,
    bps_9600 = 9600,
    bps_10400 = 10400,
    bps_10417 = 10417,
    bps_10504 = 10504,
    bps_10593 = 10593,
    bps_10684 = 10684,
    bps_10776 = 10776,
    bps_10870 = 10870,
    bps_10965 = 10965,
    bps_11062 = 11062,
    bps_19200 = 19200,
};

enum class lin_mode : std::uint8_t {
    sleep = 0,
    slow = 1,
    normal = 2,
    fast = 3,
};

// Parity of a K-line channel.
enum class iso9141_parity : std::uint16_t {
    none = 0,
    even = 1,
    odd = 2,
};

template <>
const option_table<lin_baud_rate>& options_of<lin_baud_rate>();
template <>
const option_table<lin_mode>& options_of<lin_mode>();
template <>
const option_table<iso9141_parity>& options_of<iso9141_parity>();

} // namespace zar::core

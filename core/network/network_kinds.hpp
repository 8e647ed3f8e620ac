#pragma once

#include "core/network/cm_net.hpp"

#include <array>

// The ids of each numbered network kind, in the order of their numbers: entry k - 1 is number k.
// Names do not follow ids ("DW CAN 08" is id 1), so these lists are the one place that pairs them.
namespace zar::core::network_kinds {

using enum cm_net;

inline constexpr std::array dwcan = {
    dwcan_01, dwcan_02, dwcan_03, dwcan_04, dwcan_05, dwcan_06, dwcan_07, dwcan_08,
    dwcan_09, dwcan_10, dwcan_11, dwcan_12, dwcan_13, dwcan_14, dwcan_15, dwcan_16,
};

inline constexpr std::array lin = {
    lin_01, lin_02, lin_03, lin_04, lin_05, lin_06, lin_07, lin_08,
    lin_09, lin_10, lin_11, lin_12, lin_13, lin_14, lin_15, lin_16,
};

inline constexpr std::array iso9141 = {iso9141_01, iso9141_02, iso9141_03, iso9141_04};

inline constexpr std::array ethernet = {ethernet_01, ethernet_02, ethernet_03};

inline constexpr std::array ae = {
    ae_01, ae_02, ae_03, ae_04, ae_05, ae_06, ae_07, ae_08, ae_09, ae_10, ae_11, ae_12, ae_13, ae_14, ae_15, ae_16,
};

inline constexpr std::array spi = {spi_01, spi_02, spi_03, spi_04, spi_05, spi_06, spi_07, spi_08};

// CAN networks that are not DW CAN.
inline constexpr std::array other_can = {lsftcan_01, lsftcan_02, swcan_01, swcan_02};

inline constexpr std::array i2c = {i2c_01, i2c_02, i2c_03, i2c_04};

} // namespace zar::core::network_kinds

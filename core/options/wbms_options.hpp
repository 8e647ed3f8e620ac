#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// Whether a wireless BMS SPI port uses the onboard SPI or an external isoSPI link.
enum class wbms_spi_switch : std::uint32_t {
    onboard = 0,
    external_isospi = 1,
};

enum class wbms_spi_type : std::uint8_t {
    wil = 0,
    raw = 1,
};

// Stored in a 3-bit field, so 3 to 7 can occur unnamed.
enum class wbms_spi_mode : std::uint8_t {
    master = 0,
    slave = 1,
    pms_emulation = 2,
};

// Which of the two managers services faults.
enum class wbms_fault_servicing_manager : std::uint8_t {
    manager_0 = 0,
    manager_1 = 1,
};

// Output network of a wireless BMS gateway.
enum class wbms_gateway_network : std::uint8_t {
    none = 0,
    dwcan_1 = 1,
    dwcan_2 = 2,
    udp_multicast = 3,
};

template <>
const option_table<wbms_spi_switch>& options_of<wbms_spi_switch>();
template <>
const option_table<wbms_spi_type>& options_of<wbms_spi_type>();
template <>
const option_table<wbms_spi_mode>& options_of<wbms_spi_mode>();
template <>
const option_table<wbms_fault_servicing_manager>& options_of<wbms_fault_servicing_manager>();
template <>
const option_table<wbms_gateway_network>& options_of<wbms_gateway_network>();

} // namespace zar::core

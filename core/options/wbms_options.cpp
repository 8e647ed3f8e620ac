/*
 * Holds the label tables of the wireless BMS settings and returns each from its options_of
 * specialisation. Row order matters, because labels() offers the texts in that order. The tables
 * are constants filled during static initialisation and only read later, so other files' static
 * initialisers must not depend on them.
 */
#include "core/options/wbms_options.hpp"

namespace zar::core {
namespace {

// The enumeration is 32 bits wide, but only 0 and 1 have rows; any larger stored number reads as
// "N/A".
const option_table<wbms_spi_switch> wbms_spi_switch_options{
    {wbms_spi_switch::onboard, "Onboard"},
    {wbms_spi_switch::external_isospi, "External (isoSPI)"},
};

const option_table<wbms_spi_type> wbms_spi_type_options{
    {wbms_spi_type::wil, "WIL"},
    {wbms_spi_type::raw, "Raw"},
};

// A stored 5 fits the 3-bit field but has no row here, so it reads as "N/A".
const option_table<wbms_spi_mode> wbms_spi_mode_options{
    {wbms_spi_mode::master, "Master"},
    {wbms_spi_mode::slave, "Slave"},
    {wbms_spi_mode::pms_emulation, "PMS Emulation"},
};

const option_table<wbms_fault_servicing_manager> wbms_fault_servicing_manager_options{
    {wbms_fault_servicing_manager::manager_0, "Manager 0"},
    {wbms_fault_servicing_manager::manager_1, "Manager 1"},
};

// "DWCAN" without a blank, unlike the network names elsewhere; the gateway page compares these texts.
const option_table<wbms_gateway_network> wbms_gateway_network_options{
    {wbms_gateway_network::none, "None"},
    {wbms_gateway_network::dwcan_1, "DWCAN 01"},
    {wbms_gateway_network::dwcan_2, "DWCAN 02"},
    {wbms_gateway_network::udp_multicast, "UDP Multicast"},
};

} // namespace

template <>
const option_table<wbms_spi_switch>& options_of<wbms_spi_switch>()
{
    return wbms_spi_switch_options;
}

template <>
const option_table<wbms_spi_type>& options_of<wbms_spi_type>()
{
    return wbms_spi_type_options;
}

template <>
const option_table<wbms_spi_mode>& options_of<wbms_spi_mode>()
{
    return wbms_spi_mode_options;
}

template <>
const option_table<wbms_fault_servicing_manager>& options_of<wbms_fault_servicing_manager>()
{
    return wbms_fault_servicing_manager_options;
}

// In this table value_of turns an unknown text into 0, the same as "None"; contains() tells them
// apart.
template <>
const option_table<wbms_gateway_network>& options_of<wbms_gateway_network>()
{
    return wbms_gateway_network_options;
}

} // namespace zar::core

/*
 * Holds the label tables for device-level choices such as the kind of a switchable network, the
 * host interface and the time source. Each enumeration has one constant table here, and its
 * options_of specialisation returns a reference to it. A new enumerator therefore needs a row here
 * as well, or its number has no label.
 */
#include "core/options/device_options.hpp"

namespace zar::core {
namespace {

const option_table<toven2_selectable_network> toven2_selectable_network_options{
    {toven2_selectable_network::dwcan, "DW CAN"},
    {toven2_selectable_network::lsftcan, "LSFT CAN"},
    {toven2_selectable_network::swcan, "SW CAN"},
};

// The rows equal those of the TOVEN 2 table, yet a second table is needed because both
// option_table and options_of are typed by the enumeration.
const option_table<marlo_selectable_network> marlo_selectable_network_options{
    {marlo_selectable_network::dwcan, "DW CAN"},
    {marlo_selectable_network::lsftcan, "LSFT CAN"},
    {marlo_selectable_network::swcan, "SW CAN"},
};

// LIN extends the TOVEN 2 numbering: 0 to 2 read the same in both tables, and 3 has a row here but
// not there.
const option_table<toven3_selectable_network> toven3_selectable_network_options{
    {toven3_selectable_network::dwcan, "DW CAN"},
    {toven3_selectable_network::lsftcan, "LSFT CAN"},
    {toven3_selectable_network::swcan, "SW CAN"},
    {toven3_selectable_network::lin, "LIN"},
};

// SW CAN keeps the number 2 it has in the other network tables, although it is the second row; 1
// is LSFT CAN in those.
const option_table<tesksennet_selectable_network> tesksennet_selectable_network_options{
    {tesksennet_selectable_network::dwcan, "DW CAN"},
    {tesksennet_selectable_network::swcan, "SW CAN"},
};

// The middle enumerator has the same name as its type; the scoped enumeration keeps the two apart.
const option_table<power_management> power_management_options{
    {power_management::disabled, "Disabled"},
    {power_management::power_management, "Power Management"},
    {power_management::instant_wakeup, "Instant Wakeup"},
};

const option_table<brelo4_4_interface> brelo4_4_interface_options{
    {brelo4_4_interface::usb, "USB"},
    {brelo4_4_interface::ethernet, "Ethernet"},
};

// The label carries a port number, "Ethernet 01", unlike the plain "Ethernet" of the Brelo 4-4
// table, so the two texts are not interchangeable.
const option_table<toven3_linux_config_port> toven3_linux_config_port_options{
    {toven3_linux_config_port::usb, "USB"},
    {toven3_linux_config_port::ethernet_1, "Ethernet 01"},
};

const option_table<toven3_linux_wifi_antenna> toven3_linux_wifi_antenna_options{
    {toven3_linux_wifi_antenna::internal, "Internal"},
    {toven3_linux_wifi_antenna::external, "External"},
};

// The numbers are separate choices, not bits: 3 is GPS Only, not Auto combined with NTP Only (1 |
// 2).
const option_table<toven3_linux_time_sync> toven3_linux_time_sync_options{
    {toven3_linux_time_sync::disabled, "Disabled"},
    {toven3_linux_time_sync::automatic, "Auto"},
    {toven3_linux_time_sync::ntp_only, "NTP Only"},
    {toven3_linux_time_sync::gps_only, "GPS Only"},
};

} // namespace

template <>
const option_table<toven2_selectable_network>& options_of<toven2_selectable_network>()
{
    return toven2_selectable_network_options;
}

template <>
const option_table<marlo_selectable_network>& options_of<marlo_selectable_network>()
{
    return marlo_selectable_network_options;
}

template <>
const option_table<toven3_selectable_network>& options_of<toven3_selectable_network>()
{
    return toven3_selectable_network_options;
}

template <>
const option_table<tesksennet_selectable_network>& options_of<tesksennet_selectable_network>()
{
    return tesksennet_selectable_network_options;
}

template <>
const option_table<power_management>& options_of<power_management>()
{
    return power_management_options;
}

template <>
const option_table<brelo4_4_interface>& options_of<brelo4_4_interface>()
{
    return brelo4_4_interface_options;
}

template <>
const option_table<toven3_linux_config_port>& options_of<toven3_linux_config_port>()
{
    return toven3_linux_config_port_options;
}

template <>
const option_table<toven3_linux_wifi_antenna>& options_of<toven3_linux_wifi_antenna>()
{
    return toven3_linux_wifi_antenna_options;
}

// The 32-bit word can hold far more than the four named numbers; a stored 4, for example, has no
// row in the returned table.
template <>
const option_table<toven3_linux_time_sync>& options_of<toven3_linux_time_sync>()
{
    return toven3_linux_time_sync_options;
}

} // namespace zar::core

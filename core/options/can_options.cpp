/*
 * Pairs the values of the CAN settings with their label texts. The tables are private to this file
 * and are reached through the options_of specialisations, so the type of a setting alone selects
 * its table. The place of a row is independent of its stored number, so rows can be reordered
 * without changing what is stored.
 */
#include "core/options/can_options.hpp"

namespace zar::core {
namespace {

// Offered by bit rate, so 666667 stands between 500000 and 800000.
const option_table<can_baud_rate> can_baud_rate_options{
    {can_baud_rate::bps_20000, "20000"},   {can_baud_rate::bps_33333, "33333"},
    {can_baud_rate::bps_50000, "50000"},   {can_baud_rate::bps_62500, "62500"},
    {can_baud_rate::bps_83333, "83333"},   {can_baud_rate::bps_100000, "100000"},
    {can_baud_rate::bps_125000, "125000"}, {can_baud_rate::bps_250000, "250000"},
    {can_baud_rate::bps_500000, "500000"}, {can_baud_rate::bps_666667, "666667"},
    {can_baud_rate::bps_800000, "800000"}, {can_baud_rate::bps_1000000, "1000000"},
};

// Listen Only is stored as 3, so the second row is not number 1, and 1 and 2 have no row.
const option_table<can_mode> can_mode_options{
    {can_mode::normal, "Normal"},
    {can_mode::listen_only, "Listen Only"},
};

const option_table<can_timing_mode> can_timing_mode_options{
    {can_timing_mode::baud_rate, "Baud Rate"},
    {can_timing_mode::tq_timing, "TQ Timing"},
};

// These codes are not those of can_baud_rate: 8 is 500000 in both, but 9 is 1000000 here and
// 800000 there. Numbers in the gaps, such as 10, 11 and 15, have no row.
const option_table<canfd_baud_rate> canfd_baud_rate_options{
    {canfd_baud_rate::bps_500000, "500000"},     {canfd_baud_rate::bps_1000000, "1000000"},
    {canfd_baud_rate::bps_2000000, "2000000"},   {canfd_baud_rate::bps_4000000, "4000000"},
    {canfd_baud_rate::bps_5000000, "5000000"},   {canfd_baud_rate::bps_8000000, "8000000"},
    {canfd_baud_rate::bps_10000000, "10000000"},
};

// The numbers are plain choices, not flag bits: 2 is BRS alone, 3 is ISO alone, and the two
// together are 4.
const option_table<canfd_mode> canfd_mode_options{
    {canfd_mode::none, "None"},
    {canfd_mode::enabled, "Enabled"},
    {canfd_mode::enabled_brs, "Enabled BRS"},
    {canfd_mode::enabled_iso, "Enabled ISO"},
    {canfd_mode::enabled_brs_iso, "Enabled BRS and ISO"},
};

const option_table<swcan_transceiver> swcan_transceiver_options{
    {swcan_transceiver::automatic, "Auto"},        {swcan_transceiver::enabled, "Enabled"},
    {swcan_transceiver::disabled, "Disabled"},     {swcan_transceiver::high_voltage, "High Voltage"},
    {swcan_transceiver::high_speed, "High Speed"},
};

// Number 0 is Disabled here, while in the transceiver table above 0 is Auto and Disabled is 2.
const option_table<swcan_auto_switch> swcan_auto_switch_options{
    {swcan_auto_switch::disabled, "Disabled"},
    {swcan_auto_switch::no_resistor, "No Resistor"},
    {swcan_auto_switch::with_resistor, "With Resistor"},
    {swcan_auto_switch::disabled_resistor_enabled, "Disabled Resistor Enabled"},
};

} // namespace

// The header has to declare this specialisation, so that a file calling options_of for the type
// uses this definition and does not instantiate the primary template. The table has static storage
// duration, so the returned reference does not dangle when the call ends.
template <>
const option_table<can_baud_rate>& options_of<can_baud_rate>()
{
    return can_baud_rate_options;
}

template <>
const option_table<can_mode>& options_of<can_mode>()
{
    return can_mode_options;
}

template <>
const option_table<can_timing_mode>& options_of<can_timing_mode>()
{
    return can_timing_mode_options;
}

template <>
const option_table<canfd_baud_rate>& options_of<canfd_baud_rate>()
{
    return canfd_baud_rate_options;
}

template <>
const option_table<canfd_mode>& options_of<canfd_mode>()
{
    return canfd_mode_options;
}

template <>
const option_table<swcan_transceiver>& options_of<swcan_transceiver>()
{
    return swcan_transceiver_options;
}

template <>
const option_table<swcan_auto_switch>& options_of<swcan_auto_switch>()
{
    return swcan_auto_switch_options;
}

} // namespace zar::core

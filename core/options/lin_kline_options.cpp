/*
 * Labels the LIN and K-line rate, mode and parity choices and gives out the tables by type through
 * options_of.
 */
#include "core/options/lin_kline_options.hpp"

namespace zar::core {
namespace {

// The enumerators hold the rate itself, so a label is its stored number in decimal: 10417 reads
// "10417". Zero and rates between the rows, such as 14400, have no row.
const option_table<lin_baud_rate> lin_baud_rate_options{
    {lin_baud_rate::bps_4800, "4800"},   {lin_baud_rate::bps_9600, "9600"},   {lin_baud_rate::bps_10400, "10400"},
    {lin_baud_rate::bps_10417, "10417"}, {lin_baud_rate::bps_10504, "10504"}, {lin_baud_rate::bps_10593, "10593"},
    {lin_baud_rate::bps_10684, "10684"}, {lin_baud_rate::bps_10776, "10776"}, {lin_baud_rate::bps_10870, "10870"},
    {lin_baud_rate::bps_10965, "10965"}, {lin_baud_rate::bps_11062, "11062"}, {lin_baud_rate::bps_19200, "19200"},
};

// Number 0 is Sleep, so a zeroed field reads as Sleep and not as Normal, which is 2.
const option_table<lin_mode> lin_mode_options{
    {lin_mode::sleep, "Sleep"},
    {lin_mode::slow, "Slow"},
    {lin_mode::normal, "Normal"},
    {lin_mode::fast, "Fast"},
};

const option_table<iso9141_parity> iso9141_parity_options{
    {iso9141_parity::none, "None"},
    {iso9141_parity::even, "Even"},
    {iso9141_parity::odd, "Odd"},
};

} // namespace

template <>
const option_table<lin_baud_rate>& options_of<lin_baud_rate>()
{
    return lin_baud_rate_options;
}

template <>
const option_table<lin_mode>& options_of<lin_mode>()
{
    return lin_mode_options;
}

template <>
const option_table<iso9141_parity>& options_of<iso9141_parity>()
{
    return iso9141_parity_options;
}

} // namespace zar::core

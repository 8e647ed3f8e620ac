/*
 * Supplies the labels of the FlexRay mode and termination settings, found by enumeration type
 * through options_of.
 */
#include "core/options/flexray_options.hpp"

namespace zar::core {
namespace {

// Numbers 2 and 3 both name two channels: 1A with 1B as one dual channel, or 1A and 2A as two
// single ones.
const option_table<flexray_mode> flexray_mode_options{
    {flexray_mode::disabled, "Disabled"},
    {flexray_mode::single_channel_1a, "Single-Channel (1A)"},
    {flexray_mode::dual_channel_1a_1b, "Dual-Channel (1A, 1B)"},
    {flexray_mode::two_single_channel_1a_2a, "Two Single-Channel (1A, 2A)"},
    {flexray_mode::cold_start, "Cold Start"},
};

// A stored 5 has no row here; invalid_option_message words such a number as "Invalid option: 5".
const option_table<flexray_termination_channel> flexray_termination_channel_options{
    {flexray_termination_channel::disabled, "Disabled"},
    {flexray_termination_channel::ohm_100, "100 Ohm"},
    {flexray_termination_channel::kohm_2_6, "2.6 kOhm"},
};

} // namespace

template <>
const option_table<flexray_mode>& options_of<flexray_mode>()
{
    return flexray_mode_options;
}

template <>
const option_table<flexray_termination_channel>& options_of<flexray_termination_channel>()
{
    return flexray_termination_channel_options;
}

} // namespace zar::core

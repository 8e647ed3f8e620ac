/*
 * Labels the SerDes and A2B choices; options_of leads from an enumeration type to its table, and
 * the tables are otherwise private to this file.
 */
#include "core/options/media_options.hpp"

namespace zar::core {
namespace {

const option_table<serdes_camera_mode> serdes_camera_mode_options{
    {serdes_camera_mode::tap_repeater, "Tap/Repeater"},
    {serdes_camera_mode::splitter, "Splitter"},
    {serdes_camera_mode::custom, "Custom"},
};

const option_table<serdes_poc_mode> serdes_poc_mode_options{
    {serdes_poc_mode::disabled, "Disabled"},
    {serdes_poc_mode::supply, "Supply"},
    {serdes_poc_mode::serializer, "Serializer"},
};

// Number 0 is Monitor, so a zeroed field reads as Monitor and not as Main.
const option_table<a2b_node_type> a2b_node_type_options{
    {a2b_node_type::monitor, "Monitor"},
    {a2b_node_type::main, "Main"},
    {a2b_node_type::subordinate, "Subordinate"},
};

// The stored number is not the slot count in the label: TDM8 is 2 and TDM32 is 7. Nor can the
// count be computed as four times the number, which fits 6 (TDM24) but gives 28 for 7 and 0 for
// TDM2.
const option_table<a2b_tdm_mode> a2b_tdm_mode_options{
    {a2b_tdm_mode::tdm2, "TDM2"},   {a2b_tdm_mode::tdm4, "TDM4"},   {a2b_tdm_mode::tdm8, "TDM8"},
    {a2b_tdm_mode::tdm12, "TDM12"}, {a2b_tdm_mode::tdm16, "TDM16"}, {a2b_tdm_mode::tdm20, "TDM20"},
    {a2b_tdm_mode::tdm24, "TDM24"}, {a2b_tdm_mode::tdm32, "TDM32"},
};

const option_table<a2b_channel_size> a2b_channel_size_options{
    {a2b_channel_size::bits_32, "32-bit"},
    {a2b_channel_size::bits_16, "16-bit"},
};

} // namespace

template <>
const option_table<serdes_camera_mode>& options_of<serdes_camera_mode>()
{
    return serdes_camera_mode_options;
}

template <>
const option_table<serdes_poc_mode>& options_of<serdes_poc_mode>()
{
    return serdes_poc_mode_options;
}

template <>
const option_table<a2b_node_type>& options_of<a2b_node_type>()
{
    return a2b_node_type_options;
}

template <>
const option_table<a2b_tdm_mode>& options_of<a2b_tdm_mode>()
{
    return a2b_tdm_mode_options;
}

// Both numbers that the one-bit field can hold have a row, so a value read from it has a label
// either way.
template <>
const option_table<a2b_channel_size>& options_of<a2b_channel_size>()
{
    return a2b_channel_size_options;
}

} // namespace zar::core

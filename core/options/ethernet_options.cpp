/*
 * Labels the speed, role and addressing choices of the Ethernet ports and hands the tables out by
 * type through options_of. The three speed enumerations number some rates differently, so a raw
 * number has a meaning only together with its type.
 */
#include "core/options/ethernet_options.hpp"

namespace zar::core {
namespace {

const option_table<ethernet_link_speed> ethernet_link_speed_options{
    {ethernet_link_speed::mbps_10, "10Mbps"}, {ethernet_link_speed::mbps_100, "100Mbps"},
    {ethernet_link_speed::gbps_1, "1Gbps"},   {ethernet_link_speed::gbps_2_5, "2.5Gbps"},
    {ethernet_link_speed::gbps_5, "5Gbps"},   {ethernet_link_speed::gbps_10, "10Gbps"},
};

// Numbers 0 to 2 agree with ethernet_link_speed, but 3 is Auto Negotiate here and 2.5Gbps there.
const option_table<ae_link_speed> ae_link_speed_options{
    {ae_link_speed::mbps_10, "10Mbps"},
    {ae_link_speed::mbps_100, "100Mbps"},
    {ae_link_speed::gbps_1, "1Gbps"},
    {ae_link_speed::auto_negotiate, "Auto Negotiate"},
};

const option_table<ae_mode> ae_mode_options{
    {ae_mode::automatic, "Auto"},
    {ae_mode::master, "Master"},
    {ae_mode::slave, "Slave"},
};

const option_table<ae_phy_mode> ae_phy_mode_options{
    {ae_phy_mode::ieee, "IEEE"},
    {ae_phy_mode::legacy, "Legacy"},
};

// Source is listed first although it is stored as 1, and a zeroed field means Dest, so the row
// position must not be taken for the number.
const option_table<ae_spoofing_direction> ae_spoofing_direction_options{
    {ae_spoofing_direction::source, "Source"},
    {ae_spoofing_direction::dest, "Dest"},
};

// The numbering starts at 100Mbps, so 0 is 100Mbps here but 10Mbps in the other two speed tables.
// Gigabit also reads "1000Mbps" here, not "1Gbps".
const option_table<tesknorrel_link_speed> tesknorrel_link_speed_options{
    {tesknorrel_link_speed::mbps_100, "100Mbps"},
    {tesknorrel_link_speed::mbps_1000, "1000Mbps"},
    {tesknorrel_link_speed::mbps_10000, "10000Mbps"},
    {tesknorrel_link_speed::automatic, "Auto"},
};

} // namespace

template <>
const option_table<ethernet_link_speed>& options_of<ethernet_link_speed>()
{
    return ethernet_link_speed_options;
}

template <>
const option_table<ae_link_speed>& options_of<ae_link_speed>()
{
    return ae_link_speed_options;
}

template <>
const option_table<ae_mode>& options_of<ae_mode>()
{
    return ae_mode_options;
}

template <>
const option_table<ae_phy_mode>& options_of<ae_phy_mode>()
{
    return ae_phy_mode_options;
}

template <>
const option_table<ae_spoofing_direction>& options_of<ae_spoofing_direction>()
{
    return ae_spoofing_direction_options;
}

template <>
const option_table<tesknorrel_link_speed>& options_of<tesknorrel_link_speed>()
{
    return tesknorrel_link_speed_options;
}

} // namespace zar::core

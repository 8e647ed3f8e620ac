/*
 * Maps the stored numbers of the SFP settings to their labels and back, and hands each table out
 * through its options_of specialisation. The tables are local to this file, so code elsewhere
 * reaches them only through those functions. Their maps are filled during static initialisation,
 * so a static initialiser in another source file must not count on a finished table.
 */
#include "core/options/sfp_options.hpp"

namespace zar::core {
namespace {

// The rows cover 0 to 7; a stored 9 finds none, so label_of gives "N/A".
const option_table<sfp_id> sfp_id_options{
    {sfp_id::unknown, "Unknown"},
    {sfp_id::finisar_fclf8522p2btl, "FINISAR_FCLF8522P2BTL"},
    {sfp_id::fs_gb_ge_t, "FS_GB_GE_T"},
    {sfp_id::km_a, "KM-A"},
    {sfp_id::km_b, "KM-B"},
    {sfp_id::km_c, "KM-C"},
    {sfp_id::km_d, "KM-D"},
    {sfp_id::km_e, "KM-E"},
};

// With no row for 0, contains() is false for the very number value_of returns on an unknown label.
const option_table<sfp_link_mode> sfp_link_mode_options{
    {sfp_link_mode::master, "Master"},
    {sfp_link_mode::slave, "Slave"},
    {sfp_link_mode::automatic, "Auto"},
};

// Labels match character for character: value_of("10 Gbps"), with a blank, finds nothing and
// returns 0, which here is auto_negotiate.
const option_table<sfp_link_speed> sfp_link_speed_options{
    {sfp_link_speed::auto_negotiate, "Auto Negotiate"},
    {sfp_link_speed::mbps_100, "100Mbps"},
    {sfp_link_speed::gbps_1, "1Gbps"},
    {sfp_link_speed::gbps_2_5, "2.5Gbps"},
    {sfp_link_speed::gbps_5, "5Gbps"},
    {sfp_link_speed::gbps_10, "10Gbps"},
};

const option_table<sfp_op_mode> sfp_op_mode_options{
    {sfp_op_mode::ieee, "IEEE"},
    {sfp_op_mode::legacy, "Legacy"},
};

// 5GBASE-R and 10GBASE-R need numbers of their own (4 and 5), or one of them could never be stored.
const option_table<sfp_serdes_link_speed> sfp_serdes_link_speed_options{
    {sfp_serdes_link_speed::automatic, "Auto"},         {sfp_serdes_link_speed::base_x_2500, "2500BASE-X"},
    {sfp_serdes_link_speed::gbase_x_2_5, "2.5GBASE-X"}, {sfp_serdes_link_speed::base_r_5000, "5000BASE-R"},
    {sfp_serdes_link_speed::gbase_r_5, "5GBASE-R"},     {sfp_serdes_link_speed::gbase_r_10, "10GBASE-R"},
    {sfp_serdes_link_speed::usxgmii_5g, "5G-USXGMII"},  {sfp_serdes_link_speed::usxgmii_10g, "10G-USXGMII"},
};

} // namespace

template <>
const option_table<sfp_id>& options_of<sfp_id>()
{
    return sfp_id_options;
}

template <>
const option_table<sfp_link_mode>& options_of<sfp_link_mode>()
{
    return sfp_link_mode_options;
}

template <>
const option_table<sfp_link_speed>& options_of<sfp_link_speed>()
{
    return sfp_link_speed_options;
}

template <>
const option_table<sfp_op_mode>& options_of<sfp_op_mode>()
{
    return sfp_op_mode_options;
}

template <>
const option_table<sfp_serdes_link_speed>& options_of<sfp_serdes_link_speed>()
{
    return sfp_serdes_link_speed_options;
}

} // namespace zar::core

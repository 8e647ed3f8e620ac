/*
 * Names the gPTP profile, role and port choices; a caller gives the enumeration type, and
 * options_of returns the one shared table for it.
 */
#include "core/options/gptp_options.hpp"

namespace zar::core {
namespace {

// There is no Disabled row: 0 is Standard here, while in the role and port tables 0 is Disabled.
const option_table<tesk_gptp_profile> tesk_gptp_profile_options{
    {tesk_gptp_profile::standard, "Standard"},
    {tesk_gptp_profile::automotive, "Automotive"},
};

// Master and Slave are 2 and 3 here but 1 and 2 in ae_mode, so numbers cannot be carried from one
// setting to the other.
const option_table<tesk_gptp_role> tesk_gptp_role_options{
    {tesk_gptp_role::disabled, "Disabled"},
    {tesk_gptp_role::passive, "Passive"},
    {tesk_gptp_role::master, "Master"},
    {tesk_gptp_role::slave, "Slave"},
};

// The port labels are the display names of the same networks, which the gPTP form relies on.
const option_table<tesk_gptp_port> tesk_gptp_port_options{
    {tesk_gptp_port::disabled, "Disabled"}, {tesk_gptp_port::ae_1, "AE 01"},
    {tesk_gptp_port::ae_2, "AE 02"},        {tesk_gptp_port::ae_3, "AE 03"},
    {tesk_gptp_port::ae_4, "AE 04"},        {tesk_gptp_port::ae_5, "AE 05"},
    {tesk_gptp_port::ae_6, "AE 06"},        {tesk_gptp_port::ae_7, "AE 07"},
    {tesk_gptp_port::ae_8, "AE 08"},        {tesk_gptp_port::ae_9, "AE 09"},
    {tesk_gptp_port::ae_10, "AE 10"},       {tesk_gptp_port::ae_11, "AE 11"},
    {tesk_gptp_port::ae_12, "AE 12"},       {tesk_gptp_port::eth_1, "Ethernet 01"},
    {tesk_gptp_port::eth_2, "Ethernet 02"}, {tesk_gptp_port::eth_3, "Ethernet 03"},
    {tesk_gptp_port::ae_13, "AE 13"},       {tesk_gptp_port::ae_14, "AE 14"},
    {tesk_gptp_port::ae_15, "AE 15"},       {tesk_gptp_port::ae_16, "AE 16"},
};

} // namespace

template <>
const option_table<tesk_gptp_profile>& options_of<tesk_gptp_profile>()
{
    return tesk_gptp_profile_options;
}

template <>
const option_table<tesk_gptp_role>& options_of<tesk_gptp_role>()
{
    return tesk_gptp_role_options;
}

// Number and label digits agree up to AE 12. After that, 13 to 15 are Ethernet 01 to 03, and AE 13
// to AE 16 are stored as 16 to 19, so 16 reads "AE 13".
template <>
const option_table<tesk_gptp_port>& options_of<tesk_gptp_port>()
{
    return tesk_gptp_port_options;
}

} // namespace zar::core

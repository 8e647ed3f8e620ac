/*
 * Gives ModelSettings the block size and a constant table of record offsets for one model, and the
 * inherited accessors work from it. The base class keeps the layout by reference, so the table has
 * to outlive the settings object.
 */
#include "zarorv/models/settings/orvix_toven2_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

// Rows follow the order in the block, which puts DWCAN_08 between DWCAN_01 and DWCAN_02. The DWCAN
// records start 22 bytes apart: 2, 24, 46 and so on.
constexpr NetworkOffset toven2Can[]{
    {DWCAN_01, 2},   {DWCAN_08, 24},  {DWCAN_02, 46},  {DWCAN_03, 68},    {DWCAN_04, 90},
    {DWCAN_05, 112}, {DWCAN_06, 134}, {DWCAN_07, 156}, {LSFTCAN_01, 210}, {LSFTCAN_02, 222},
};
constexpr Network::NetID withoutCanFd[]{LSFTCAN_01, LSFTCAN_02};
constexpr NetworkOffset toven2Swcan[]{{SWCAN_01, 178}, {SWCAN_02, 194}};
constexpr NetworkOffset toven2Lin[]{
    {LIN_01, 234}, {LIN_02, 246}, {LIN_03, 258}, {LIN_04, 270}, {LIN_05, 282}, {LIN_06, 872},
};
constexpr Network::NetID toven2OddChannels[]{DWCAN_01, DWCAN_03, DWCAN_05, DWCAN_07};
constexpr Network::NetID toven2EvenChannels[]{DWCAN_08, DWCAN_02, DWCAN_04, DWCAN_06};
constexpr NetIDs toven2TerminationGroups[]{toven2OddChannels, toven2EvenChannels};

constexpr ModelLayout toven2Layout{
    .can = toven2Can,
    .canFdAfterCan = true,
    .withoutCanFd = withoutCanFd,
    // Every CAN record, the LSFTCAN ones among them, answers as an LSFTCAN record too.
    .lsftcan = toven2Can,
    .swcan = toven2Swcan,
    .lin = toven2Lin,
    .terminationGroups = toven2TerminationGroups,
    .blastTest = 0,
    .canTerminationBits = 864,
};

} // namespace

OrvixTOVEN2Settings::OrvixTOVEN2Settings(Device& device) : ModelSettings(device, 936, toven2Layout) {}

} // namespace zarorv

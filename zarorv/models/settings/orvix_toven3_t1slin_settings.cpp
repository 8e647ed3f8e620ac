/*
 * Builds a layout with eight CAN, ten LIN and eight T1S ports from tables of its own, sharing just
 * the first termination group, and passes it to ModelSettings.
 */
#include "zarorv/models/settings/orvix_toven3_t1slin_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// Unlike the other TOVEN 3 variants, this block keeps its CAN channels in numeric order.
constexpr NetworkOffset toven3T1sLinCan[]{
    {DWCAN_01, 36},  {DWCAN_02, 58},  {DWCAN_03, 80},  {DWCAN_04, 102},
    {DWCAN_05, 124}, {DWCAN_06, 146}, {DWCAN_07, 168}, {DWCAN_08, 190},
};
// The first two LIN offsets match toven3Lin; from LIN_03 on they run in steps of 10 from 1020 to
// 1090.
constexpr NetworkOffset toven3T1sLinLin[]{
    {LIN_01, 212},  {LIN_02, 222},  {LIN_03, 1020}, {LIN_04, 1030}, {LIN_05, 1040},
    {LIN_06, 1050}, {LIN_07, 1060}, {LIN_08, 1070}, {LIN_09, 1080}, {LIN_10, 1090},
};
constexpr NetIDs toven3T1sLinTerminationGroups[]{toven3FirstTerminationGroup};
constexpr Network::NetID toven3T1sLinT1sPorts[]{AE_01, AE_02, AE_03, AE_04, AE_05, AE_06, AE_07, AE_08};

// The two T1S runs start 12 apart (684 and 696) with the same second number, 44. The mask keeps
// the T1S fields except termination.
constexpr ModelLayout toven3T1sLinLayout{
    .can = toven3T1sLinCan,
    .canFdAfterCan = true,
    .lin = toven3T1sLinLin,
    .terminationGroups = toven3T1sLinTerminationGroups,
    .t1s = T1sLayout{toven3T1sLinT1sPorts, {684, 44}, RecordRun{696, 44}, T1sAllFields & ~T1sTermination},
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixTOVEN3T1SLINSettings::OrvixTOVEN3T1SLINSettings(Device& device) : ModelSettings(device, 1594, toven3T1sLinLayout)
{}

} // namespace zarorv

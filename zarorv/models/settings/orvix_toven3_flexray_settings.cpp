/*
 * Lays out one model's settings block as constant tables and passes the finished layout to the
 * ModelSettings constructor.
 */
#include "zarorv/models/settings/orvix_toven3_flexray_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// LIN_03 and LIN_04 sit at 846 and 856, not at the 920 and 930 of toven3Lin, so that shared table
// would misplace them.
constexpr NetworkOffset toven3FlexRayLin[]{{LIN_01, 212}, {LIN_02, 222}, {LIN_03, 846}, {LIN_04, 856}};
// Stops at DWCAN_15, one channel short of the TOVEN 3 group.
constexpr Network::NetID toven3FlexRaySecondTerminationGroup[]{
    DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15,
};
constexpr NetIDs toven3FlexRayTerminationGroups[]{toven3FirstTerminationGroup, toven3FlexRaySecondTerminationGroup};

constexpr ModelLayout toven3FlexRayLayout{
    .can = toven3FirstEightCan,
    .canFdAfterCan = true,
    .lin = toven3FlexRayLin,
    .terminationGroups = toven3FlexRayTerminationGroups,
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixTOVEN3FlexRaySettings::OrvixTOVEN3FlexRaySettings(Device& device)
    : ModelSettings(device, 1372, toven3FlexRayLayout)
{}

} // namespace zarorv

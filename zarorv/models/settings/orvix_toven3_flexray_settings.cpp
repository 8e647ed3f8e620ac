#include "zarorv/models/settings/orvix_toven3_flexray_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset lin[]{{LIN_01, 212}, {LIN_02, 222}, {LIN_03, 846}, {LIN_04, 856}};
constexpr Network::NetID secondTerminationGroup[]{
    DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15,
};
constexpr NetIDs terminationGroups[]{toven3FirstTerminationGroup, secondTerminationGroup};

constexpr ModelLayout layout{
    .can = toven3FirstEightCan,
    .canFdAfterCan = true,
    .lin = lin,
    .terminationGroups = terminationGroups,
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixTOVEN3FlexRaySettings::OrvixTOVEN3FlexRaySettings(Device& device) : ModelSettings(device, 1372, layout) {}

} // namespace zarorv

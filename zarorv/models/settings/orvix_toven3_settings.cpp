#include "zarorv/models/settings/orvix_toven3_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr Network::NetID secondTerminationGroup[]{
    DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15, DWCAN_16,
};
constexpr NetIDs terminationGroups[]{toven3FirstTerminationGroup, secondTerminationGroup};
constexpr NetworkOffset ethernet[]{{ETHERNET_01, 584}, {ETHERNET_02, 608}, {ETHERNET_03, 904}};
constexpr LinkModePort linkModes[]{
    {ETHERNET_01, toven3EthernetModes, LinkModeStore::EthernetRecord},
    {ETHERNET_02, toven3EthernetModes, LinkModeStore::EthernetRecord},
    {ETHERNET_03, toven3EthernetModes, LinkModeStore::EthernetRecord},
};

constexpr ModelLayout layout{
    .can = toven3Can,
    .canFdAfterCan = true,
    .lin = toven3Lin,
    .ethernet = ethernet,
    .terminationGroups = terminationGroups,
    .linkModes = linkModes,
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixTOVEN3Settings::OrvixTOVEN3Settings(Device& device) : ModelSettings(device, 1722, layout) {}

} // namespace zarorv

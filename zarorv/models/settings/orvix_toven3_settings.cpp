/*
 * Combines the shared TOVEN 3 CAN and LIN tables with this model's own Ethernet and termination
 * tables into the layout that its constructor passes to ModelSettings.
 */
#include "zarorv/models/settings/orvix_toven3_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr Network::NetID toven3SecondTerminationGroup[]{
    DWCAN_09, DWCAN_10, DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15, DWCAN_16,
};
constexpr NetIDs toven3TerminationGroups[]{toven3FirstTerminationGroup, toven3SecondTerminationGroup};
// ETHERNET_03 stands apart: the first two offsets differ by 24, but the third is 904, not 632,
// which is gptpArea below.
constexpr NetworkOffset toven3Ethernet[]{{ETHERNET_01, 584}, {ETHERNET_02, 608}, {ETHERNET_03, 904}};
constexpr LinkModePort toven3LinkModes[]{
    {ETHERNET_01, toven3EthernetModes, LinkModeStore::EthernetRecord},
    {ETHERNET_02, toven3EthernetModes, LinkModeStore::EthernetRecord},
    {ETHERNET_03, toven3EthernetModes, LinkModeStore::EthernetRecord},
};

// Designated initializers must keep the order in which ModelLayout declares its members; a member
// left out, such as swcan, takes its default.
constexpr ModelLayout toven3Layout{
    .can = toven3Can,
    .canFdAfterCan = true,
    .lin = toven3Lin,
    .ethernet = toven3Ethernet,
    .terminationGroups = toven3TerminationGroups,
    .linkModes = toven3LinkModes,
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixTOVEN3Settings::OrvixTOVEN3Settings(Device& device) : ModelSettings(device, 1722, toven3Layout) {}

} // namespace zarorv

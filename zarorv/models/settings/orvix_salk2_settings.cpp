/*
 * Fills in the constant layout of one model and hands it, with the block size, to ModelSettings,
 * whose accessors do the reading and writing. Some lists come from SharedSettingsTables, so a
 * change there reaches this model too.
 */
#include "zarorv/models/settings/orvix_salk2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetIDs salk2TerminationGroups[]{toven3FirstTerminationGroup};
constexpr NetworkOffset salk2Ethernet[]{{ETHERNET_01, 584}, {ETHERNET_02, 608}};
// Both ports keep their mode in the Ethernet record, so each needs an offset in salk2Ethernet.
constexpr LinkModePort salk2LinkModes[]{
    {ETHERNET_01, toven3EthernetModes, LinkModeStore::EthernetRecord},
    {ETHERNET_02, toven3EthernetModes, LinkModeStore::EthernetRecord},
};

constexpr ModelLayout salk2Layout{
    .can = toven3FirstEightCan,
    .canFdAfterCan = true,
    .lin = NetworkOffsets(toven3Lin).first(2),
    .ethernet = salk2Ethernet,
    .terminationGroups = salk2TerminationGroups,
    .linkModes = salk2LinkModes,
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixSALK2Settings::OrvixSALK2Settings(Device& device) : ModelSettings(device, 918, salk2Layout) {}

} // namespace zarorv

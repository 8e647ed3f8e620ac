#include "zarorv/models/settings/orvix_salk2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetIDs terminationGroups[]{toven3FirstTerminationGroup};
constexpr NetworkOffset ethernet[]{{ETHERNET_01, 584}, {ETHERNET_02, 608}};
constexpr LinkModePort linkModes[]{
    {ETHERNET_01, toven3EthernetModes, LinkModeStore::EthernetRecord},
    {ETHERNET_02, toven3EthernetModes, LinkModeStore::EthernetRecord},
};

constexpr ModelLayout layout{
    .can = toven3FirstEightCan,
    .canFdAfterCan = true,
    .lin = NetworkOffsets(toven3Lin).first(2),
    .ethernet = ethernet,
    .terminationGroups = terminationGroups,
    .linkModes = linkModes,
    .blastTest = 0,
    .gptpArea = 632,
    .linuxArea = 624,
    .canTerminationBits = 16,
};

} // namespace

OrvixSALK2Settings::OrvixSALK2Settings(Device& device) : ModelSettings(device, 918, layout) {}

} // namespace zarorv

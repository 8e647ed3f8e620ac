#include "zarorv/models/settings/tesk_tebel_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset lin[]{{LIN_01, 512}};
constexpr Network::NetID oddChannels[]{DWCAN_01, DWCAN_03, DWCAN_05, DWCAN_07};
constexpr Network::NetID evenChannels[]{DWCAN_08, DWCAN_02, DWCAN_04, DWCAN_06};
constexpr NetIDs terminationGroups[]{oddChannels, evenChannels};

constexpr ModelLayout layout{
    .can = sennet2Can,
    .canFdAfterCan = true,
    .lin = lin,
    .terminationGroups = terminationGroups,
    .canTerminationBits = 396,
};

} // namespace

TeskTebelSettings::TeskTebelSettings(Device& device) : ModelSettings(device, 666, layout) {}

} // namespace zarorv

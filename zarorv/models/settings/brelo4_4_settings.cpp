#include "zarorv/models/settings/brelo4_4_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset can[]{{DWCAN_01, 2}, {DWCAN_02, 24}, {DWCAN_03, 46}, {DWCAN_04, 68}};
constexpr Network::NetID oddChannels[]{DWCAN_01, DWCAN_03};
constexpr Network::NetID evenChannels[]{DWCAN_02, DWCAN_04};
constexpr NetIDs terminationGroups[]{oddChannels, evenChannels};

constexpr ModelLayout layout{
    .can = can,
    .canFdAfterCan = true,
    .lin = linAt94,
    .terminationGroups = terminationGroups,
    .canTerminationBits = 302,
};

} // namespace

Brelo4_4Settings::Brelo4_4Settings(Device& device) : Brelo4_4_2ELSettings(device, 342, layout) {}

} // namespace zarorv

/*
 * Describes eight CAN channels in two termination groups and one LIN channel, and passes the
 * layout to ModelSettings.
 */
#include "zarorv/models/settings/tesk_tebel_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset tebelLin[]{{LIN_01, 512}};
constexpr Network::NetID tebelOddChannels[]{DWCAN_01, DWCAN_03, DWCAN_05, DWCAN_07};
// DWCAN_08 leads this group as it leads the even channels in sennet2Can. The two groups cover the
// eight channels without overlap.
constexpr Network::NetID tebelEvenChannels[]{DWCAN_08, DWCAN_02, DWCAN_04, DWCAN_06};
constexpr NetIDs tebelTerminationGroups[]{tebelOddChannels, tebelEvenChannels};

constexpr ModelLayout tebelLayout{
    .can = sennet2Can,
    .canFdAfterCan = true,
    .lin = tebelLin,
    .terminationGroups = tebelTerminationGroups,
    .canTerminationBits = 396,
};

} // namespace

TeskTebelSettings::TeskTebelSettings(Device& device) : ModelSettings(device, 666, tebelLayout) {}

} // namespace zarorv

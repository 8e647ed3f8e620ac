/*
 * Describes six CAN channels and one LIN channel, with two termination groups, for ModelSettings.
 */
#include "zarorv/models/settings/tesk_morvane_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset morvaneLin[]{{LIN_01, 412}};
constexpr Network::NetID firstGroup[]{DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04};
// DWCAN_08 belongs here because it is the second of the six entries taken from sennet2Can; the two
// groups together cover exactly those six.
constexpr Network::NetID secondGroup[]{DWCAN_08, DWCAN_05};
constexpr NetIDs morvaneTerminationGroups[]{firstGroup, secondGroup};

constexpr ModelLayout morvaneLayout{
    .can = NetworkOffsets(sennet2Can).first(6),
    .canFdAfterCan = true,
    .lin = morvaneLin,
    .terminationGroups = morvaneTerminationGroups,
    .blastTest = 4,
    .gptpArea = 666,
    .canTerminationBits = 352,
};

} // namespace

TeskMorvaneSettings::TeskMorvaneSettings(Device& device) : ModelSettings(device, 1026, morvaneLayout) {}

} // namespace zarorv

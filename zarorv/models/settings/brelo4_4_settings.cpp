/*
 * Describes a 342-byte block with four CAN networks, their CAN FD records, LIN and termination
 * bits.
 */
#include "zarorv/models/settings/brelo4_4_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// The records stand 22 bytes apart, and each step also has to hold the network's CAN FD record.
constexpr NetworkOffset brelo44Can[]{{DWCAN_01, 2}, {DWCAN_02, 24}, {DWCAN_03, 46}, {DWCAN_04, 68}};
constexpr Network::NetID brelo44OddChannels[]{DWCAN_01, DWCAN_03};
constexpr Network::NetID brelo44EvenChannels[]{DWCAN_02, DWCAN_04};
// Groups channels 1 and 3, and 2 and 4. The spans only point at these arrays, which must therefore
// outlive them.
constexpr NetIDs brelo44TerminationGroups[]{brelo44OddChannels, brelo44EvenChannels};

constexpr ModelLayout brelo44Layout{
    .can = brelo44Can,
    .canFdAfterCan = true,
    .lin = linAt94,
    .terminationGroups = brelo44TerminationGroups,
    .canTerminationBits = 302,
};

} // namespace

Brelo4_4Settings::Brelo4_4Settings(Device& device) : Brelo4_4_2ELSettings(device, 342, brelo44Layout) {}

} // namespace zarorv

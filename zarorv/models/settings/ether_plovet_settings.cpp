/*
 * Describes a 316-byte block with one CAN network, its CAN FD record, LIN and the blast test flag.
 */
#include "zarorv/models/settings/ether_plovet_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// The blast test value 0 is an offset: the flag occupies the first two bytes. Leaving it out would
// mean no flag.
constexpr ModelLayout etherPlovetLayout{
    .can = NetworkOffsets(twoCanAfterHead).first(1),
    .canFdAfterCan = true,
    .lin = linAt46,
    .blastTest = 0,
};

} // namespace

EtherPLOVETSettings::EtherPLOVETSettings(Device& device) : ModelSettings(device, 316, etherPlovetLayout) {}

} // namespace zarorv

/*
 * Describes a 342-byte block with the shared CAN and LIN offsets, a CAN FD record after each CAN
 * record, and the termination bits at 302.
 */
#include "zarorv/models/settings/brelo4_2el_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr ModelLayout brelo42elLayout{
    .can = twoCanAfterHead,
    .canFdAfterCan = true,
    .lin = linAt94,
    .terminationGroups = separateTerminations,
    .canTerminationBits = 302,
};

} // namespace

Brelo4_2ELSettings::Brelo4_2ELSettings(Device& device) : Brelo4_4_2ELSettings(device, 342, brelo42elLayout) {}

} // namespace zarorv

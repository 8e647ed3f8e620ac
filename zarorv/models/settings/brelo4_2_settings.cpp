/*
 * Describes a 148-byte block with the shared CAN offsets, a CAN FD record after each CAN record,
 * and the termination bits at 54.
 */
#include "zarorv/models/settings/brelo4_2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr ModelLayout brelo42Layout{
    .can = twoCanAfterHead,
    .canFdAfterCan = true,
    .terminationGroups = separateTerminations,
    .canTerminationBits = 54,
};

} // namespace

Brelo4_2Settings::Brelo4_2Settings(Device& device) : Brelo4_1_2Settings(device, 148, brelo42Layout) {}

} // namespace zarorv

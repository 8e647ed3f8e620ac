/*
 * Describes a 228-byte block with two CAN networks, each with a CAN FD record, and the termination
 * bits at 200.
 */
#include "zarorv/models/settings/brelo4_industrial_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// The first record starts at 0, so this model has its own table instead of twoCanAfterHead.
constexpr NetworkOffset brelo4IndustrialCan[]{{DWCAN_01, 0}, {DWCAN_02, 22}};

constexpr ModelLayout brelo4IndustrialLayout{
    .can = brelo4IndustrialCan,
    .canFdAfterCan = true,
    .terminationGroups = separateTerminations,
    .canTerminationBits = 200,
};

} // namespace

Brelo4IndustrialSettings::Brelo4IndustrialSettings(Device& device) : ModelSettings(device, 228, brelo4IndustrialLayout)
{}

} // namespace zarorv

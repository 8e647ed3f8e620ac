/*
 * Adds switch ports to a layout of shared CAN and LIN tables and passes it to ModelSettings.
 */
#include "zarorv/models/settings/tesk_norrel_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// The three switch-port offsets are 18 apart: 288, 306, 324.
constexpr ModelLayout norrelLayout{
    .can = twoCanAfterHead,
    .canFdAfterCan = true,
    .lin = linAt46,
    .switchPorts = SwitchPortsLayout{288, 306, 324},
    .blastTest = 0,
};

} // namespace

TeskNorrelSettings::TeskNorrelSettings(Device& device) : ModelSettings(device, 400, norrelLayout) {}

} // namespace zarorv

/*
 * Passes ModelSettings a layout made from the shared two-channel CAN table and a LIN table.
 */
#include "zarorv/models/settings/tesk_quarn_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// LIN_01 at 46 follows the CAN offsets 2 and 24.
constexpr ModelLayout quarnLayout{
    .can = twoCanAfterHead,
    .canFdAfterCan = true,
    .lin = linAt46,
    .blastTest = 0,
};

} // namespace

TeskQuarnSettings::TeskQuarnSettings(Device& device) : ModelSettings(device, 322, quarnLayout) {}

} // namespace zarorv

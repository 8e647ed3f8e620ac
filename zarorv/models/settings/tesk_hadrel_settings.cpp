/*
 * Builds its layout wholly from shared tables and passes it to ModelSettings.
 */
#include "zarorv/models/settings/tesk_hadrel_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// The shared tables fit together: CAN at 2 and 24, LIN at 46.
constexpr ModelLayout hadrelLayout{
    .can = twoCanAfterHead,
    .canFdAfterCan = true,
    .lin = linAt46,
    .blastTest = 0,
};

} // namespace

TeskHadrelSettings::TeskHadrelSettings(Device& device) : ModelSettings(device, 348, hadrelLayout) {}

} // namespace zarorv

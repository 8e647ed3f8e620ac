/*
 * Describes a 148-byte block that uses only the first entry of the shared CAN table and has no CAN
 * FD records.
 */
#include "zarorv/models/settings/brelo4_1_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr ModelLayout brelo41Layout{
    .can = NetworkOffsets(twoCanAfterHead).first(1),
};

} // namespace

Brelo4_1Settings::Brelo4_1Settings(Device& device) : Brelo4_1_2Settings(device, 148, brelo41Layout) {}

} // namespace zarorv

/*
 * Describes two CAN channels and two T1S ports and passes the layout to ModelSettings.
 */
#include "zarorv/models/settings/tesk_kelder2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr Network::NetID kelder2T1sPorts[]{AE_02, AE_03};
// Termination is among the fields named here, whereas the Kelder 3 mask removes it.
constexpr uint16_t t1sFields = T1sPlcaEnabled | T1sLocalId | T1sMaxNodes | T1sTransmitOpportunityTimer |
                               T1sMaxBurstCount | T1sBurstTimer | T1sTermination;

// Taking two entries of morvane2Can gives offsets 10 and 32. The T1S layout has no second run.
constexpr ModelLayout kelder2Layout{
    .can = NetworkOffsets(morvane2Can).first(2),
    .canFdAfterCan = true,
    .t1s = T1sLayout{kelder2T1sPorts, {408, 28}, std::nullopt, t1sFields},
    .blastTest = 4,
    .gptpArea = 216,
};

} // namespace

TeskKelder2Settings::TeskKelder2Settings(Device& device) : ModelSettings(device, 498, kelder2Layout) {}

} // namespace zarorv

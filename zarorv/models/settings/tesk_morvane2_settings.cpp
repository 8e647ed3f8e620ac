/*
 * Describes four CAN, sixteen LIN and eight T1S channels and passes the layout to ModelSettings.
 */
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

// LIN_01 to LIN_10 run from 1456 to 1546 in steps of 10; LIN_11 then jumps to 2080, so an offset
// cannot be computed from the channel number alone.
constexpr NetworkOffset morvane2Lin[]{
    {LIN_01, 1456}, {LIN_02, 1466}, {LIN_03, 1476}, {LIN_04, 1486}, {LIN_05, 1496}, {LIN_06, 1506},
    {LIN_07, 1516}, {LIN_08, 1526}, {LIN_09, 1536}, {LIN_10, 1546}, {LIN_11, 2080}, {LIN_12, 2090},
    {LIN_13, 2100}, {LIN_14, 2110}, {LIN_15, 2120}, {LIN_16, 2130},
};
constexpr Network::NetID dwcan03[]{DWCAN_03};
constexpr Network::NetID dwcan04[]{DWCAN_04};
// Four groups of one channel, so no two channels share a group.
constexpr NetIDs morvane2TerminationGroups[]{dwcan01, dwcan02, dwcan03, dwcan04};
constexpr NetworkBitWord morvane2NetworkBits[]{{1278, 8, 0}, {1286, 8, 64}};
constexpr Network::NetID morvane2T1sPorts[]{AE_03, AE_04, AE_05, AE_06, AE_07, AE_08, AE_09, AE_10};

// The termination bits at 1294 follow the second network word, 1286 + 8. The T1S mask includes
// termination.
constexpr ModelLayout morvane2Layout{
    .can = morvane2Can,
    .canFdAfterCan = true,
    .lin = morvane2Lin,
    .terminationGroups = morvane2TerminationGroups,
    .networkBits = morvane2NetworkBits,
    .t1s = T1sLayout{morvane2T1sPorts, {1688, 44}, RecordRun{1700, 44}, T1sAllFields},
    .blastTest = 4,
    .gptpArea = 1330,
    .canTerminationBits = 1294,
};

} // namespace

TeskMorvane2Settings::TeskMorvane2Settings(Device& device) : ModelSettings(device, 2156, morvane2Layout) {}

} // namespace zarorv

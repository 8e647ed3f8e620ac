/*
 * Describes a block with a single T1S port and no CAN or LIN tables for ModelSettings.
 */
#include "zarorv/models/settings/tesk_lusk_t1s_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr Network::NetID luskT1sT1sPorts[]{AE_01};

// With one port, both runs have 0 as their second number.
constexpr ModelLayout luskT1sLayout{
    .t1s = T1sLayout{luskT1sT1sPorts, {96, 0}, RecordRun{108, 0}, T1sAllFields & ~T1sTermination},
    .blastTest = 0,
    .gptpArea = 124,
};

} // namespace

TeskLuskT1SSettings::TeskLuskT1SSettings(Device& device) : ModelSettings(device, 160, luskT1sLayout) {}

} // namespace zarorv

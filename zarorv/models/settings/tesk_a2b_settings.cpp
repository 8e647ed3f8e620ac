/*
 * Describes a block with two CAN channels and one LIN channel for ModelSettings.
 */
#include "zarorv/models/settings/tesk_a2b_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

// The step is 22: 6, 28, then LIN_01 at 50.
constexpr NetworkOffset a2bCan[]{{DWCAN_01, 6}, {DWCAN_02, 28}};
constexpr NetworkOffset a2bLin[]{{LIN_01, 50}};

constexpr ModelLayout a2bLayout{
    .can = a2bCan,
    .canFdAfterCan = true,
    .lin = a2bLin,
    .blastTest = 0,
    .gptpArea = 296,
};

} // namespace

TeskA2BSettings::TeskA2BSettings(Device& device) : ModelSettings(device, 416, a2bLayout) {}

} // namespace zarorv

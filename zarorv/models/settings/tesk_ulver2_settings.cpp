/*
 * Describes two CAN channels and one LIN channel for ModelSettings.
 */
#include "zarorv/models/settings/tesk_ulver2_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

// The second channel is DWCAN_08, not DWCAN_02. LIN_01 follows at 102, 26 after it.
constexpr NetworkOffset ulver2Can[]{{DWCAN_01, 54}, {DWCAN_08, 76}};
constexpr NetworkOffset ulver2Lin[]{{LIN_01, 102}};

constexpr ModelLayout ulver2Layout{
    .can = ulver2Can,
    .canFdAfterCan = true,
    .lin = ulver2Lin,
    .blastTest = 0,
    .gptpArea = 378,
};

} // namespace

TeskUlver2Settings::TeskUlver2Settings(Device& device) : ModelSettings(device, 422, ulver2Layout) {}

} // namespace zarorv

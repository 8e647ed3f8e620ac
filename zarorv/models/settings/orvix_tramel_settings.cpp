/*
 * Describes a block of eight CAN and two LIN channels and hands it to ModelSettings.
 */
#include "zarorv/models/settings/orvix_tramel_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

// DWCAN_08 comes second. Offsets rise by 22, so the last, 178, leads to LIN_01 at 200.
constexpr NetworkOffset tramelCan[]{
    {DWCAN_01, 24},  {DWCAN_08, 46},  {DWCAN_02, 68},  {DWCAN_03, 90},
    {DWCAN_04, 112}, {DWCAN_05, 134}, {DWCAN_06, 156}, {DWCAN_07, 178},
};
constexpr NetworkOffset tramelLin[]{{LIN_01, 200}, {LIN_02, 210}};

constexpr ModelLayout tramelLayout{
    .can = tramelCan,
    .canFdAfterCan = true,
    .lin = tramelLin,
    .blastTest = 0,
    .gptpArea = 588,
    .linuxArea = 580,
};

} // namespace

OrvixTramelSettings::OrvixTramelSettings(Device& device) : ModelSettings(device, 628, tramelLayout) {}

} // namespace zarorv

/*
 * Describes CAN, SWCAN, LIN and miscellaneous I/O records for ModelSettings.
 */
#include "zarorv/models/settings/tesk_sennet_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset sennetCan[]{
    {DWCAN_01, 214}, {DWCAN_08, 236}, {DWCAN_02, 258}, {DWCAN_03, 280},
    {DWCAN_04, 302}, {DWCAN_05, 324}, {DWCAN_06, 346}, {DWCAN_07, 368},
};
// CAN ends with 368, and 368 + 22 = 390. Steps of 16 then lead to 406 and to LIN_01 at 422.
constexpr NetworkOffset sennetSwcan[]{{SWCAN_01, 390}, {SWCAN_02, 406}};
constexpr NetworkOffset sennetLin[]{{LIN_01, 422}};

// The miscIo offsets are not in ascending order, so do not sort them.
constexpr ModelLayout sennetLayout{
    .can = sennetCan,
    .canFdAfterCan = true,
    .swcan = sennetSwcan,
    .lin = sennetLin,
    .blastTest = 0,
    .miscIo = MiscIoLayout{432, 440, 434},
    .gptpArea = 732,
};

} // namespace

TeskSennetSettings::TeskSennetSettings(Device& device) : ModelSettings(device, 776, sennetLayout) {}

} // namespace zarorv

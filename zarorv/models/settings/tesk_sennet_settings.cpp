#include "zarorv/models/settings/tesk_sennet_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset can[]{
    {DWCAN_01, 214}, {DWCAN_08, 236}, {DWCAN_02, 258}, {DWCAN_03, 280},
    {DWCAN_04, 302}, {DWCAN_05, 324}, {DWCAN_06, 346}, {DWCAN_07, 368},
};
constexpr NetworkOffset swcan[]{{SWCAN_01, 390}, {SWCAN_02, 406}};
constexpr NetworkOffset lin[]{{LIN_01, 422}};

constexpr ModelLayout layout{
    .can = can,
    .canFdAfterCan = true,
    .swcan = swcan,
    .lin = lin,
    .blastTest = 0,
    .miscIo = MiscIoLayout{432, 440, 434},
    .gptpArea = 732,
};

} // namespace

TeskSennetSettings::TeskSennetSettings(Device& device) : ModelSettings(device, 776, layout) {}

} // namespace zarorv

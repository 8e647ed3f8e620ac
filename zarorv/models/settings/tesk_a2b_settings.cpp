#include "zarorv/models/settings/tesk_a2b_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset can[]{{DWCAN_01, 6}, {DWCAN_02, 28}};
constexpr NetworkOffset lin[]{{LIN_01, 50}};

constexpr ModelLayout layout{
    .can = can,
    .canFdAfterCan = true,
    .lin = lin,
    .blastTest = 0,
    .gptpArea = 296,
};

} // namespace

TeskA2BSettings::TeskA2BSettings(Device& device) : ModelSettings(device, 416, layout) {}

} // namespace zarorv

#include "zarorv/models/settings/tesk_ulver2_settings.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset can[]{{DWCAN_01, 54}, {DWCAN_08, 76}};
constexpr NetworkOffset lin[]{{LIN_01, 102}};

constexpr ModelLayout layout{
    .can = can,
    .canFdAfterCan = true,
    .lin = lin,
    .blastTest = 0,
    .gptpArea = 378,
};

} // namespace

TeskUlver2Settings::TeskUlver2Settings(Device& device) : ModelSettings(device, 422, layout) {}

} // namespace zarorv

#include "zarorv/models/settings/tesk_sennet2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset lin[]{{LIN_01, 410}, {LIN_02, 830}};
constexpr NetworkBitWord networkBits[]{{182, 2, 0}, {184, 2, 16}, {320, 2, 32}, {768, 2, 48}, {822, 8, 64}};

constexpr ModelLayout layout{
    .can = sennet2Can,
    .canFdAfterCan = true,
    .lin = lin,
    .networkBits = networkBits,
    .blastTest = 4,
    .gptpArea = 786,
};

} // namespace

TeskSennet2Settings::TeskSennet2Settings(Device& device) : ModelSettings(device, 960, layout) {}

} // namespace zarorv

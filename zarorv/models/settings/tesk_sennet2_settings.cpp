/*
 * Describes eight CAN and two LIN channels and a split network bit set for ModelSettings.
 */
#include "zarorv/models/settings/tesk_sennet2_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"

namespace zarorv {
namespace {

using namespace SharedSettingsTables;

constexpr NetworkOffset sennet2Lin[]{{LIN_01, 410}, {LIN_02, 830}};
// Four 2-byte pieces start at bits 0, 16, 32 and 48; the 8-byte piece continues at 64.
constexpr NetworkBitWord sennet2NetworkBits[]{{182, 2, 0}, {184, 2, 16}, {320, 2, 32}, {768, 2, 48}, {822, 8, 64}};

constexpr ModelLayout sennet2Layout{
    .can = sennet2Can,
    .canFdAfterCan = true,
    .lin = sennet2Lin,
    .networkBits = sennet2NetworkBits,
    .blastTest = 4,
    .gptpArea = 786,
};

} // namespace

TeskSennet2Settings::TeskSennet2Settings(Device& device) : ModelSettings(device, 960, sennet2Layout) {}

} // namespace zarorv

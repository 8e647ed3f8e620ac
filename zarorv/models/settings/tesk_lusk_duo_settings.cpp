#include "zarorv/models/settings/tesk_lusk_duo_settings.hpp"

namespace zarorv {
namespace {

// The per-network accessors give the answers of a model without settings for them.
constexpr ModelLayout luskDuoLayout{};

} // namespace

TeskLuskDuoSettings::TeskLuskDuoSettings(Device& device) : ModelSettings(device, 38, luskDuoLayout) {}

} // namespace zarorv

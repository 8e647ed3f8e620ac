#include "zarorv/models/settings/tesk_dunmor_settings.hpp"

namespace zarorv {
namespace {

// The per-network accessors give the answers of a model without settings for them.
constexpr ModelLayout dunmorLayout{};

} // namespace

TeskDunmorSettings::TeskDunmorSettings(Device& device) : ModelSettings(device, 86, dunmorLayout) {}

} // namespace zarorv

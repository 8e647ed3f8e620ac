#include "zarorv/models/settings/tesk_brannock_settings.hpp"

namespace zarorv {
namespace {

// The per-network accessors give the answers of a model without settings for them.
constexpr ModelLayout brannockLayout{};

} // namespace

TeskBrannockSettings::TeskBrannockSettings(Device& device) : ModelSettings(device, 142, brannockLayout) {}

} // namespace zarorv

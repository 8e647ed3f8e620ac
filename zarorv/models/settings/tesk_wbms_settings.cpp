#include "zarorv/models/settings/tesk_wbms_settings.hpp"

namespace zarorv {
namespace {

// The per-network accessors give the answers of a model without settings for them.
constexpr ModelLayout wbmsLayout{};

} // namespace

TeskwBMSSettings::TeskwBMSSettings(Device& device) : ModelSettings(device, 156, wbmsLayout) {}

} // namespace zarorv

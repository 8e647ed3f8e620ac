#include "zarorv/models/settings/tesk_lusk3_settings.hpp"

namespace zarorv {
namespace {

// The per-network accessors give the answers of a model without settings for them.
constexpr ModelLayout lusk3Layout{};

} // namespace

TeskLusk3Settings::TeskLusk3Settings(Device& device) : ModelSettings(device, 68, lusk3Layout) {}

} // namespace zarorv

#include "zarorv/models/settings/tesk_lusk2_settings.hpp"

namespace zarorv {
namespace {

constexpr ModelLayout layout{
    .gptpArea = 126,
};

} // namespace

TeskLusk2Settings::TeskLusk2Settings(Device& device) : ModelSettings(device, 170, layout) {}

} // namespace zarorv

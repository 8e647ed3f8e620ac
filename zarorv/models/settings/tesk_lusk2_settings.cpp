/*
 * Passes ModelSettings a layout in which gptpArea is the one member set.
 */
#include "zarorv/models/settings/tesk_lusk2_settings.hpp"

namespace zarorv {
namespace {

constexpr ModelLayout lusk2Layout{
    .gptpArea = 126,
};

} // namespace

TeskLusk2Settings::TeskLusk2Settings(Device& device) : ModelSettings(device, 170, lusk2Layout) {}

} // namespace zarorv

#pragma once

#include "zarorv/flexray/controller.hpp"

#include <memory>
#include <vector>

namespace zarorv {

class Device;

namespace FlexRay {

// Gives a FlexRay model its extension: controller 0 on FLEXRAY_01, controller 1 on FLEXRAY_02.
void addModelExtension(Device& device);
// The controllers 0 and 1 of the device's FlexRay extension, those that exist; none without it.
std::vector<std::shared_ptr<Controller>> modelControllers(const Device& device);

} // namespace FlexRay
} // namespace zarorv

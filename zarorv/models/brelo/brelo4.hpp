#pragma once

#include "zarorv/device/device.hpp"

namespace zarorv {

// The Brelo 4 family of CAN adapters.
class Brelo4 : public Device {
protected:
    explicit Brelo4(const orvdevice_t& descriptor) : Device(descriptor) {}
};

} // namespace zarorv

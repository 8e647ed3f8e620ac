#pragma once

#include "core/device/component_type.hpp"

namespace zar::core {

class device;

// One capability of a device behind an abstract interface. A class answers one type for its life.
class device_component {
public:
    device_component() = default;
    device_component(const device_component&) = delete;
    device_component& operator=(const device_component&) = delete;
    virtual ~device_component() = default;

    virtual component_type type() const = 0;

    // The owning device: null until device::add_component takes the component.
    zar::core::device* device = nullptr;
};

} // namespace zar::core

#pragma once

#include "core/device/device_component.hpp"

#include <chrono>

namespace zar::core {

// The device's real-time clock.
class rtc : public device_component {
public:
    component_type type() const override { return component_type::rtc; }

    // `failed` tells whether the device gave no time; the epoch comes back then.
    virtual std::chrono::system_clock::time_point get(bool& failed) = 0;
    virtual bool set(const std::chrono::system_clock::time_point& time) = 0;
};

} // namespace zar::core

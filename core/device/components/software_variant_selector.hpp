#pragma once

#include "core/device/device_component.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace zar::core {

// The firmware variant that the next firmware update installs.
class software_variant_selector : public device_component {
public:
    component_type type() const override { return component_type::software_variant_selector; }

    // Display text to value.
    virtual const std::map<std::string, std::uint32_t>& variants() = 0;
    virtual void select(std::uint32_t value) = 0;
    virtual std::uint32_t current() = 0;
};

} // namespace zar::core

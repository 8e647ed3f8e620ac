#pragma once

#include "core/device/device_component.hpp"

#include <iosfwd>

namespace zar::core {

// The on-device script. A location of 1 selects the internal flash, any other the SD card.
class kinlet_script : public device_component {
public:
    static constexpr int internal_flash = 1;

    component_type type() const override { return component_type::kinlet_script; }

    virtual bool start(int location) = 0;
    virtual bool stop() = 0;
    virtual bool clear(int location) = 0;
    virtual bool upload(std::istream& script, int location) = 0;
};

} // namespace zar::core

#pragma once

#include "core/device/device_component.hpp"
#include "core/device/status_callback.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zar::core {

// Firmware of the accessories (or PHYs) inside a device, by accessory id.
class accessory_flasher : public device_component {
public:
    struct accessory_info {
        // The largest accepted image in bytes; all ones for no limit.
        std::uint32_t max_size = 0;
        const char* name = nullptr;
    };

    component_type type() const override { return component_type::accessory_flasher; }

    virtual bool flash(std::uint32_t id, const std::vector<std::uint8_t>& image, status_callback status) = 0;
    virtual bool has_accessories() { return !accessories().empty(); }
    virtual std::string version(std::uint32_t id) = 0;
    virtual const std::unordered_map<std::uint32_t, accessory_info>& accessories() = 0;
    virtual bool user_flashable() { return true; }
};

} // namespace zar::core

#pragma once

#include "core/device/components/component_info.hpp"
#include "core/device/device_component.hpp"
#include "core/device/status_callback.hpp"
#include "core/firmware/fw_repo.hpp"

#include <string>
#include <vector>

namespace zar::core {

// Brings a device's firmware to what a firmware source holds.
class software_updater : public device_component {
public:
    component_type type() const override { return component_type::software_updater; }

    // The device is usable again afterwards.
    virtual bool flash(const fw_repo& repo, status_callback status) = 0;
    // What the user is told of the last flash that failed when more is known than that it failed,
    // such as chips flashed before a later step failed; empty otherwise.
    virtual std::string failure() const { return {}; }
    virtual bool update_required(const fw_repo& repo) = 0;
    virtual std::vector<component_info> component_versions() = 0;
};

} // namespace zar::core

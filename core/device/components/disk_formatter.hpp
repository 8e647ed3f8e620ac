#pragma once

#include "core/device/components/disk_details.hpp"
#include "core/device/device_component.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zar::core {

// Reads, configures and formats a device's disks.
class disk_formatter : public device_component {
public:
    // Returning false stops the format.
    using progress_callback = std::function<bool(std::uint64_t done, std::uint64_t total)>;

    component_type type() const override { return component_type::disk_formatter; }

    virtual bool details(disk_details& out) = 0;
    // Stores layout and format choice without formatting.
    virtual bool update_config(const disk_details& details) = 0;
    virtual bool format(const disk_details& details, const progress_callback& progress) = 0;
    virtual std::size_t disk_count() = 0;
};

} // namespace zar::core

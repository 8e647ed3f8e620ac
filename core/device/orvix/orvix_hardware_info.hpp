#pragma once

#include "core/device/components/hardware_info.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// What a device of the device library reports about itself, asked afresh at each call. A request
// left unanswered leaves out only the rows that need it; a silent device costs a little over 3 s,
// most of it the script-status wait.
class orvix_hardware_info : public hardware_info {
public:
    explicit orvix_hardware_info(const std::shared_ptr<zarorv::Device>& library_device);

    sections rows() override;
    // None for a device of the library.
    sections tables() override;

private:
    std::shared_ptr<zarorv::Device> library_device;
};

} // namespace zar::core

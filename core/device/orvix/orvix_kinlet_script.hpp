#pragma once

#include "core/device/components/kinlet_script.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// The on-device script of a device of the device library; results pass through unchanged.
class orvix_kinlet_script : public kinlet_script {
public:
    explicit orvix_kinlet_script(const std::shared_ptr<zarorv::Device>& library_device);

    // The library's memory of a location: 1 the internal flash, any other the SD card.
    static zarorv::Disk::MemoryType memory_of(int location);

    bool start(int location) override;
    bool stop() override;
    bool clear(int location) override;
    bool upload(std::istream& script, int location) override;

private:
    std::shared_ptr<zarorv::Device> library_device;
};

} // namespace zar::core

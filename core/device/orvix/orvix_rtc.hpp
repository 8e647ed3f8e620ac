#pragma once

#include "core/device/components/rtc.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// The clock of a device of the device library. The device keeps UTC to the second.
class orvix_rtc : public rtc {
public:
    explicit orvix_rtc(const std::shared_ptr<zarorv::Device>& library_device);

    std::chrono::system_clock::time_point get(bool& failed) override;
    bool set(const std::chrono::system_clock::time_point& time) override;

private:
    std::shared_ptr<zarorv::Device> library_device;
};

} // namespace zar::core

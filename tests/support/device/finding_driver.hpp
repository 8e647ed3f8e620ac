#pragma once

#include "devsim/sim/device_profile.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "zarorv/device/device.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zar::test_support {

// The simulated devices a transport's find function reports, and the drivers made for them.
struct attached_devices {
    std::mutex lock;
    std::vector<devsim::device_profile> devices;
    int searches = 0;
    in_process_driver* newest = nullptr;
    // A device whose bootloader restarted it is not found until this long after the restart.
    std::chrono::milliseconds absent_after_restart{0};

    void attach(devsim::device_profile profile);
    int search_count();
};

// A transport whose find function reports the attached devices; its drivers reach new simulated
// devices of their profiles, as a device found again after a restart. Profiles that share a
// bootloader reach the same chips, with what was flashed into them.
class finding_driver : public in_process_driver {
public:
    finding_driver(zarorv::ReportFunction report, devsim::device_profile profile,
                   std::shared_ptr<attached_devices> attached);

    std::function<void(std::vector<zarorv::FoundDevice>&)> getFindFunction() override;

private:
    std::shared_ptr<attached_devices> attached;
};

// Links the closed `device` to the simulated device `profile` through a finding driver, with
// `profile` attached, so that `reconnect` finds the device again once its bootloader restarted it
// and `absent_after_restart` has passed. The driver is the device's transport until a reconnect.
std::shared_ptr<attached_devices> link_rediscoverable(zarorv::Device& device, devsim::device_profile profile,
                                                      std::chrono::milliseconds absent_after_restart);

} // namespace zar::test_support

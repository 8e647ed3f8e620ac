#pragma once

#include "devsim/sim/device_profile.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "zarorv/device/device.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zar::test_support {

// A device of no particular model, linked in process to a simulated device and built the way a
// model class builds itself. It stands in for the model classes in tests of the device object.
class test_device : public zarorv::Device {
public:
    static constexpr const char* product_name = "Test Device";

    // Owned by a shared pointer, as every device is.
    static std::shared_ptr<test_device> make(devsim::device_profile profile, zarorv::HeartbeatTiming timing = {});
    // Not owned: for what a device does before a shared pointer takes it.
    test_device(devsim::device_profile profile, zarorv::HeartbeatTiming timing);

    uint8_t getProductId() const override { return product_id; }
    std::string getProductName() const override { return product_name; }
    const std::vector<zarorv::ChipInfo>& getChipInfo() const override { return chips; }

    using Device::firmwareUpdateSupported;
    using Device::forEachExtension;
    using Device::heartbeatClock;

    // The transport, owned by the link.
    in_process_driver& driver() const { return *transport; }

    std::vector<zarorv::ChipInfo> chips;
    uint8_t product_id = 0;

private:
    in_process_driver* transport = nullptr;
};

} // namespace zar::test_support

#pragma once

#include "zarorv/device/device.hpp"
#include "zarorv/link/found_device.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace zarorv {

// Finds the maker's attached devices as objects of their models. It remembers the objects it
// made, weakly: a device still reported and still held by someone comes back as the same object,
// any other gets a new one. Runs on one thread at a time.
class DeviceFinder {
public:
    using FindFunction = std::function<void(std::vector<FoundDevice>&)>;

    // Where FindAll gathers records: the device-sharing service alone while it is enabled, else the
    // direct transports in order (raw Ethernet, then USB serial ports).
    struct Transports {
        FindFunction sharingService;
        std::vector<FindFunction> direct;
    };

    // Every device found, kept ones first in their earlier order, then the new ones in record order.
    static std::vector<std::shared_ptr<Device>> FindAll();

    static Transports defaultTransports();
    // For tests: stand-ins for the transports' find functions.
    static void setTransports(Transports transports);
};

// The library's one discovery entry.
std::vector<std::shared_ptr<Device>> FindAllDevices();

} // namespace zarorv

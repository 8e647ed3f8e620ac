#pragma once

#include "zarorv/events/report_function.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zarorv {

class Driver;
struct orvdevice_t;

// One attached device as a transport's find function saw it.
struct FoundDevice {
    int32_t handle = 0;
    char serial[7] = {}; // six characters and a terminating zero; fill with copySerialField
    uint16_t productId = 0;
    // Where the transport reaches the device, in its own terms (a service endpoint, a device node,
    // an adapter and handle): a device reported at another address than before has moved there.
    std::string address;
    std::function<std::unique_ptr<Driver>(ReportFunction report, orvdevice_t& device)> makeDriver;
};

} // namespace zarorv

#pragma once

#include <string>

namespace zarorv {

// What an event needs to know about the device it concerns. The device object implements it, so
// events can be built, filtered and described before (and without) the rest of the device code.
class DeviceIdentity {
public:
    virtual ~DeviceIdentity() = default;

    // The whole serial number text, such as "XQ0001".
    virtual std::string getSerial() const = 0;
    // The product name, one blank and the serial number text.
    virtual std::string describe() const = 0;
};

} // namespace zarorv

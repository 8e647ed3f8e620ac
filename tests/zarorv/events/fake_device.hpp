#pragma once

#include "zarorv/events/device_identity.hpp"

#include <memory>
#include <string>
#include <utility>

namespace zarorv::test {

// A device as far as events know one: a product name and a serial number.
class FakeDevice : public DeviceIdentity {
public:
    FakeDevice(std::string product, std::string serial) : product(std::move(product)), serial(std::move(serial)) {}

    std::string getSerial() const override { return serial; }
    std::string describe() const override { return product + ' ' + serial; }

private:
    std::string product;
    std::string serial;
};

inline std::shared_ptr<FakeDevice> makeDevice(std::string serial = "XQ0001", std::string product = "Orvix TOVEN 3")
{
    return std::make_shared<FakeDevice>(std::move(product), std::move(serial));
}

} // namespace zarorv::test

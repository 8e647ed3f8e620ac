#pragma once

#include "devsim/sim/device_profile.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/link/serial_field.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace zar::test_support {

// A discovery record for the simulated device `profile`, reached through an in-process transport.
inline zarorv::FoundDevice recordFor(devsim::device_profile profile, int32_t handle = 0)
{
    zarorv::FoundDevice record;
    record.handle = handle;
    if (!zarorv::copySerialField(record.serial, profile.serial))
        throw std::invalid_argument("serial does not fit a record: " + profile.serial);
    record.makeDriver = [profile = std::move(profile)](zarorv::ReportFunction report, zarorv::orvdevice_t&) {
        return std::make_unique<in_process_driver>(std::move(report), profile);
    };
    return record;
}

// The same transport, taken for raw Ethernet.
struct EthernetInProcessDriver : in_process_driver {
    using in_process_driver::in_process_driver;
    bool isEthernet() override { return true; }
};

// A record for the simulated device `profile` as if it were reached over raw Ethernet.
inline zarorv::FoundDevice ethernetRecordFor(devsim::device_profile profile)
{
    auto record = recordFor(profile);
    record.makeDriver = [profile = std::move(profile)](zarorv::ReportFunction report, zarorv::orvdevice_t&) {
        return std::make_unique<EthernetInProcessDriver>(std::move(report), profile);
    };
    return record;
}

// A record for a simulated device that only differs from the sample device by its serial.
inline zarorv::FoundDevice recordFor(const std::string& serial, int32_t handle = 0)
{
    auto profile = sample_profile();
    profile.serial = serial;
    return recordFor(std::move(profile), handle);
}

} // namespace zar::test_support

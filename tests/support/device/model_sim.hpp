#pragma once

#include "tests/support/device/model_records.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/in_process_driver.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace zar::test_support {

// A device of the model that `serial` selects, linked in process to the sample device playing it.
// `adjust` changes the simulated device first.
template <class Model, class Adjust>
std::shared_ptr<Model> simulatedModel(const std::string& serial, Adjust adjust, bool ethernet = false)
{
    auto profile = sample_profile();
    profile.serial = serial;
    adjust(profile);
    auto device = std::dynamic_pointer_cast<Model>(
        zarorv::makeModelDevice(ethernet ? ethernetRecordFor(std::move(profile)) : recordFor(std::move(profile))));
    if (!device)
        throw std::runtime_error("not the expected model: " + serial);
    return device;
}

template <class Model>
std::shared_ptr<Model> simulatedModel(const std::string& serial)
{
    return simulatedModel<Model>(serial, [](devsim::device_profile&) {});
}

inline in_process_driver& simulatorOf(zarorv::Device& device)
{
    return static_cast<in_process_driver&>(*device.com->driver);
}

// Reads the component versions as opening does. The library waits only 50 ms for the answer, which a
// loaded machine can miss, so ask until an answer arrives.
inline bool refreshedVersions(zarorv::Device& device)
{
    return eventually([&] { return device.refreshComponentVersions(); });
}

} // namespace zar::test_support

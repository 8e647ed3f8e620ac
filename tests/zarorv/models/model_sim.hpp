#pragma once

#include "tests/support/link/in_process_driver.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/models/model_records.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace zarorv::test {

// A device of the model that `serial` selects, linked in process to the sample device playing it.
// `adjust` changes the simulated device first.
template <class Model, class Adjust>
std::shared_ptr<Model> simulatedModel(const std::string& serial, Adjust adjust, bool ethernet = false)
{
    auto profile = zar::test_support::sample_profile();
    profile.serial = serial;
    adjust(profile);
    auto device = std::dynamic_pointer_cast<Model>(
        makeModelDevice(ethernet ? ethernetRecordFor(std::move(profile)) : recordFor(std::move(profile))));
    if (!device)
        throw std::runtime_error("not the expected model: " + serial);
    return device;
}

template <class Model>
std::shared_ptr<Model> simulatedModel(const std::string& serial)
{
    return simulatedModel<Model>(serial, [](zar::devsim::device_profile&) {});
}

inline zar::test_support::in_process_driver& simulatorOf(Device& device)
{
    return static_cast<zar::test_support::in_process_driver&>(*device.com->driver);
}

} // namespace zarorv::test

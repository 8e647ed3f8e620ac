#pragma once

#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/device.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "tests/core/device/log_recorder.hpp"
#include "zarorv/device/device_type.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zar::core::device_tests {

// Device objects over library devices, logging to the fixture's event manager. The forwarding of
// library events is stopped before that event manager goes.
class library_device_test : public ::testing::Test {
protected:
    ~library_device_test() override { stop_library_event_forwarding(); }

    // A device with its communication component over `library`.
    std::unique_ptr<device> wrap(const std::shared_ptr<zarorv::Device>& library)
    {
        auto d = std::make_unique<device>(&device_type_infos.at(zarorv::DeviceType::OrvixTOVEN2), &events,
                                          library->describe(), library->getSerial(), nullptr);
        d->add_component(std::make_unique<orvix_communication>(library, &events));
        return d;
    }

    static zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&,
                                                 std::optional<double>)
    {
        return zarorv::Device::OpenDirective::Proceed;
    }

    static void ignore_status(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>) {}

    event_manager events;
    log_recorder log{events};
};

} // namespace zar::core::device_tests

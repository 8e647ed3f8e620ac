#pragma once

#include "devsim/sim/eray_controller.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/flexray/extension.hpp"
#include "zarorv/models/model_classes.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zarorv::test {

using namespace std::chrono_literals;

// A manual clock that counts the waits begun on it, so a test knows when a waiter has gone back
// to sleep.
class CountingClock : public zar::test_support::manual_clock {
public:
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        ++waits;
        return manual_clock::waitUntil(lock, condition, deadline, done);
    }

    std::atomic<int> waits{0};
};

// A TOVEN 3 FlexRay with its link open to a simulated device whose E-Rays start as `setup` says,
// and a FlexRay extension of its own on a clock the test steps.
struct FlexRaySim {
    explicit FlexRaySim(zar::devsim::eray_setup setup = {})
        : device(zar::test_support::simulatedModel<OrvixTOVEN3FlexRay>(
              "X91234",
              [&](zar::devsim::device_profile& profile) {
                  profile.flexray = setup;
                  profile.verifies_checksum = false; // the sync command below goes without one
              })),
          clock(std::make_shared<CountingClock>()),
          extension(*device, {Network(Network::NetID::FLEXRAY_01), Network(Network::NetID::FLEXRAY_02)}, clock)
    {
        EXPECT_TRUE(device->com->open());
    }
    ~FlexRaySim() { device->com->close(); }

    FlexRay::Controller& controller(size_t index = 0) { return *extension.getControllers().at(index); }
    zar::test_support::in_process_driver& simulator() { return zar::test_support::simulatorOf(*device); }
    // The E-Ray as it is once every request sent so far has arrived.
    zar::devsim::eray_controller eray(size_t index = 0)
    {
        requestsSeen();
        return simulator().state().eray.at(index);
    }

    // The FlexRay control requests the device has received, once everything sent before has arrived:
    // a request for a controller the device lacks marks the end.
    size_t requestsSeen()
    {
        EXPECT_TRUE(device->com->sendCommand(0xF3, {0x02, 0x01, 0x00, 0x00}));
        const auto isMark = [](const zar::devsim::host_command& command) {
            return command.command == 0xF3 && command.arguments.at(0) == 0x02;
        };
        EXPECT_TRUE(zar::test_support::eventually([&] {
            const auto commands = simulator().commands();
            return !commands.empty() && isMark(commands.back());
        }));
        size_t count = 0;
        for (const auto& command : simulator().commands())
            count += command.command == 0xF3 && !isMark(command) ? 1 : 0;
        return count;
    }

    std::shared_ptr<OrvixTOVEN3FlexRay> device;
    std::shared_ptr<CountingClock> clock;
    FlexRay::Extension extension;
};

} // namespace zarorv::test

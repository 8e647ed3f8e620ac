/*
 * Gives the service tests an open device on top of the simulator. A test passes model traits,
 * which the host side consults, and may adjust the device profile, which the simulator answers
 * from. open() joins the two and attaches an event recorder; from then on the helpers filter the
 * commands sent, set reply faults and list the recorded events. The helpers work on the current
 * device, so open() has to come first.
 */
#pragma once

#include "devsim/sim/device_profile.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/device/disk/orv_memory_disk_driver.hpp"
#include "zarorv/events/event_manager.hpp"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace zarorv::test {

using namespace std::chrono_literals;

// What a model says about itself that the services ask.
struct ModelTraits {
    size_t diskCount = 0;
    // Without a value the model has no script address in that memory.
    std::optional<uint64_t> scriptFlash = std::nullopt;
    std::optional<uint64_t> scriptSD = std::nullopt;
    bool scriptErase = false;
    bool liveData = false;
    // The one ability that is on by default, so a test must turn it off to reach the path without
    // a list.
    bool macAddresses = true;
};

// A test device with the memory disk drivers and the traits a test gives it.
class ServiceDevice : public zar::test_support::test_device {
public:
    ServiceDevice(zar::devsim::device_profile profile, ModelTraits traits)
        : test_device(std::move(profile), {}), traits(traits)
    {
        // Both directions go through the memory disk driver, with a separate instance for each.
        diskReadDriver = std::make_unique<Disk::OrvMemoryDiskDriver>();
        diskWriteDriver = std::make_unique<Disk::OrvMemoryDiskDriver>();
    }

    size_t getDiskCount() const override { return traits.diskCount; }
    std::optional<uint64_t> getScriptStartAddressFlash() const override { return traits.scriptFlash; }
    std::optional<uint64_t> getScriptStartAddressSD() const override { return traits.scriptSD; }
    bool requiresScriptErase() const override { return traits.scriptErase; }
    bool supportsLiveData() const override { return traits.liveData; }
    bool supportsMACAddresses() const override { return traits.macAddresses; }

    using Device::isLogicalDiskConnected;
    using Device::writeLogicalDisk;

    // The overrides read this at each call, so a change made after opening shows in the next
    // answer.
    ModelTraits traits;
};

// An open service device over the simulated device; the test thread's errors reach the recorded
// events as warnings.
class Services : public ::testing::Test {
protected:
    // The downgrade applies to the calling thread, so it has to be ended on the same thread in
    // TearDown.
    void SetUp() override { EventManager::GetInstance().beginThreadErrorDowngrade(); }
    void TearDown() override
    {
        // The recorder was built on the device, so it goes before the device does.
        events.reset();
        device.reset();
        EventManager::GetInstance().endThreadErrorDowngrade();
    }

    // May be called more than once in a test. Each call replaces the device and the recorder, so
    // commands and events start from nothing and earlier faults are gone.
    void open(ModelTraits traits = {}, const std::function<void(zar::devsim::device_profile&)>& adjust = {})
    {
        auto profile = zar::test_support::sample_profile();
        // An empty function counts as false and leaves the sample profile as it is. Changes must
        // be made here, since the profile is moved into the device next.
        if (adjust)
            adjust(profile);
        device = std::make_shared<ServiceDevice>(std::move(profile), traits);
        events = std::make_unique<zar::test_support::device_events>(*device);
        ASSERT_TRUE(device->com->open());
    }

    zar::test_support::in_process_driver& sim() { return device->driver(); }

    std::vector<zar::devsim::host_command> commands() const { return device->driver().commands(); }

    // The commands with this command byte, in order.
    std::vector<zar::devsim::host_command> commandsOf(uint8_t command) const
    {
        std::vector<zar::devsim::host_command> out;
        for (const auto& c : commands()) {
            if (c.command == command)
                out.push_back(c);
        }
        return out;
    }

    // The extended commands with this id, in order.
    std::vector<zar::devsim::extended_command> extendedOf(uint16_t id) const
    {
        std::vector<zar::devsim::extended_command> out;
        for (const auto& c : commands()) {
            // Gives nothing for a command that is not an extended one, which is then skipped.
            const auto extended = zar::devsim::extended_of(c);
            if (extended && extended->id == id)
                out.push_back(*extended);
        }
        return out;
    }

    // The device stays silent, and once the host has sent `command` it sends `packet` instead.
    std::jthread answerInstead(uint8_t command, zar::devsim::byte_vector packet)
    {
        zar::devsim::reply_faults silent;
        silent.silent = true;
        sim().set_faults(silent);
        // The caller has to hold on to the returned thread: destroying it requests a stop and
        // joins. It uses the current device, so it must be finished before the device is replaced
        // or reset.
        return std::jthread([this, command, packet = std::move(packet)](std::stop_token stop) {
            // A stop request also ends the wait with true, hence the second look at the token
            // before the packet is sent.
            if (zar::test_support::eventually([&] { return stop.stop_requested() || !commandsOf(command).empty(); }) &&
                !stop.stop_requested())
                sim().device_sends(packet);
        });
    }

    void silence()
    {
        // Affects only the current device's driver. Opening again brings back a device that
        // answers.
        zar::devsim::reply_faults silent;
        silent.silent = true;
        sim().set_faults(silent);
    }

    std::vector<APIEvent::Type> eventTypes() const { return events->types(); }

    std::shared_ptr<ServiceDevice> device;
    std::unique_ptr<zar::test_support::device_events> events;
};

} // namespace zarorv::test

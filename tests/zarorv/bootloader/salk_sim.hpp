#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/device/device.hpp"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace zarorv::Bootloader::test {

// A device linked in process to a simulated device whose SALK bootloader holds the test's keys.
struct SALKSim {
    using Adjust = std::function<void(zar::devsim::bootloader_memory&)>;

    // The SALK chips the bootloader reaches, and the keys of a device of `productId`.
    static zar::devsim::bootloader_memory memoryFor(const zar::test_support::generated_keys& keys, uint8_t productId,
                                                    const std::vector<uint8_t>& chips, const Adjust& adjust);

    std::shared_ptr<zar::devsim::bootloader_device> bootloader;
    std::shared_ptr<Device> device;

    zar::devsim::salk_chip chip(uint8_t id) const { return bootloader->snapshot().salk_chips.at(id); }
    // The host's writes, one entry per write.
    std::vector<std::vector<uint8_t>> writes() const;
    // Whether the device answers a request on its normal link, as its heartbeat needs.
    bool answersNormally() const;
};

// Runs `action` on a thread of its own and steps `clock` through `steps` in order, each once
// `ready` holds and a wait of exactly that length is under way; the action's result.
template <class Action>
auto stepping(
    zar::test_support::manual_clock& clock, const std::vector<std::chrono::milliseconds>& steps, Action action,
    const std::function<bool()>& ready = [] { return true; })
{
    auto done = std::async(std::launch::async, action);
    for (const auto step : steps) {
        EXPECT_TRUE(zar::test_support::eventually([&] { return ready() && clock.waits_for(step); })) << step.count();
        clock.advance(step);
    }
    return done.get();
}

} // namespace zarorv::Bootloader::test

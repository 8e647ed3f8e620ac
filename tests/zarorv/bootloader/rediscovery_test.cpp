/*
 * Checks that a device which drops off the link to restart can be found again with its flashed
 * data intact. The fixture ties a test device to a simulated bootloader and to a transport that
 * hides the device for 300 ms of simulated time. The test writes four bytes, tells the device to
 * restart, and lets a second thread search while it moves the clock by hand.
 */
#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/clock/manual_sim_clock.hpp"
#include "tests/support/device/finding_driver.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/bootloader/update_request.hpp"
#include "zarorv/link/extended_response_filter.hpp"
#include "zarorv/messages/extended_response_message.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Bootloader::UpdateCode;
using Bootloader::test::enterBootloader;
using zar::test_support::eventually;

constexpr uint32_t rediscoveredChip = 0x61;

// An open device whose bootloader restarts it when told to, and whose transport finds it again
// once it has been away for 300 ms on the simulator's clock.
class Rediscovery : public testing::Test {
protected:
    // The bootloader and the rediscoverable transport have to be in place before open(), which
    // starts the link the steps use.
    void SetUp() override
    {
        bootloader->with([](zar::devsim::bootloader_memory& memory) { memory.script.start_polls = 0; });
        auto profile = zar::test_support::sample_profile();
        profile.bootloader = bootloader;
        attached = zar::test_support::link_rediscoverable(*device, profile, 300ms);
        ASSERT_TRUE(device->open(1, {}));
    }

    // Sends one update step; the response code of its answer.
    std::optional<int32_t> step(UpdateCode code, uint32_t total, const std::vector<uint8_t>& data = {})
    {
        // Sending is passed in as a callback, so the wait and the request belong to one call, and
        // the filter admits answers to the update command. No answer, or one of another type,
        // gives nullopt, which the tests keep apart from code 0.
        const auto request = Bootloader::makeUpdateRequest({rediscoveredChip, code, 0, 0, total}, data);
        const auto reply = device->com->waitForMessageSync(
            [&] { return device->com->sendExtendedCommand(Bootloader::updateCommand, request); },
            std::make_shared<ExtendedResponseFilter>(Bootloader::updateCommand), 5s);
        const auto answer = std::dynamic_pointer_cast<ExtendedResponseMessage>(reply);
        return answer ? std::optional(answer->response) : std::nullopt;
    }

    // Declared before the bootloader because members are initialised in order and the bootloader's
    // initialiser takes this clock.
    std::shared_ptr<zar::test_support::manual_sim_clock> clock =
        std::make_shared<zar::test_support::manual_sim_clock>();
    std::shared_ptr<zar::devsim::bootloader_device> bootloader =
        std::make_shared<zar::devsim::bootloader_device>(zar::devsim::bootloader_memory{}, clock);
    std::shared_ptr<zar::test_support::test_device> device =
        zar::test_support::test_device::make(zar::test_support::sample_profile(), test::noBeats);
    std::shared_ptr<zar::test_support::attached_devices> attached;
};

TEST_F(Rediscovery, FindsTheRestartedDeviceOnceItIsBackHoldingWhatWasFlashed)
{
    ASSERT_EQ(step(UpdateCode::Start, 4), 0);
    ASSERT_EQ(step(UpdateCode::WriteData, 4, {1, 2, 3, 4}), 0);
    ASSERT_TRUE(device->com->sendCommand(enterBootloader));
    ASSERT_TRUE(eventually([&] { return device->com->isDisconnected(); }));

    bool found = false;
    // reconnect() blocks, so it needs its own thread. `found` is read only after join(), which
    // makes the plain bool sound. The checks before join() are EXPECT, as leaving the test with a
    // joinable thread would end the program.
    std::thread reconnecting([&] { found = device->reconnect(30s, 100ms); });
    // While it is away, searches find nothing.
    EXPECT_TRUE(eventually([&] { return attached->search_count() >= 2; }));
    // Moved only after two searches came up empty; any earlier, the first search might already
    // find the device and the absence would go untested.
    clock->advance(300ms);
    reconnecting.join();

    ASSERT_TRUE(found);
    // Reconnecting must swap in the driver found last. The final step then proves that the new
    // link carries requests.
    EXPECT_EQ(device->com->driver.get(), attached->newest);
    const auto memory = bootloader->snapshot();
    EXPECT_EQ(memory.mode, zar::devsim::device_mode::bootloader);
    EXPECT_EQ(memory.chips.at(rediscoveredChip).image, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(step(UpdateCode::Finalize, 0), 0);
}

} // namespace
} // namespace zarorv

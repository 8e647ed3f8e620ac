/*
 * Flashes an image into a simulated device that is in bootloader mode, makes it enter its
 * application and checks that the device found afterwards holds that image. The restart drops the
 * link, so the test then searches for the device again. A manual clock decides when the device's
 * absence ends, and the shared bootloader object lets the test look at the device's state
 * directly.
 */
#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/clock/manual_sim_clock.hpp"
#include "tests/support/device/finding_driver.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/bootloader/application.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;
using test::product;
using zar::test_support::eventually;

constexpr uint8_t rediscoveredChipId = 0x62;

TEST(ApplicationRediscovery, TheDeviceFoundAgainAfterEnteringItsApplicationHoldsTheFlashedImage)
{
    const auto clock = std::make_shared<zar::test_support::manual_sim_clock>();
    zar::devsim::bootloader_memory memory;
    memory.mode = zar::devsim::device_mode::bootloader;
    const auto bootloader = std::make_shared<zar::devsim::bootloader_device>(std::move(memory), clock);
    auto profile = zar::test_support::sample_profile();
    // Shared rather than copied, so the snapshot at the end shows what flashing left in the
    // device.
    profile.bootloader = bootloader;
    const auto device =
        zar::test_support::test_device::make(zar::test_support::sample_profile(), zarorv::test::noBeats);
    device->product_id = product;
    const auto attached = zar::test_support::link_rediscoverable(*device, profile, 300ms);
    ASSERT_TRUE(device->open(1, {}));

    const std::vector<uint8_t> sector{1, 2, 3, 4, 5, 6, 7, 8};
    zar::test_support::image_repo repo;
    // The key must equal the chip's `imageName`, and the chip id in the file must be that of the
    // `ChipInfo` below.
    repo.images["app.ief"] =
        zar::test_support::build_ief({.product = product, .chip = rediscoveredChipId, .sectors = {{0, sector}}});
    ChipInfo chip;
    chip.id = rediscoveredChipId;
    chip.name = "Application chip";
    chip.imageName = "app.ief";
    ASSERT_TRUE(Application(device.get(), chip, false, false).flash(repo, {}));
    ASSERT_TRUE(Application(device.get(), chip, false, false).enterApplication());
    // The reconnect must start from a lost link, so the test waits for the restart to show first.
    ASSERT_TRUE(eventually([&] { return device->com->isDisconnected(); }));

    bool found = false;
    // Reconnecting blocks until the device is back, which needs the clock to move, so it runs on
    // its own thread; `found` is read after the join.
    std::thread reconnecting([&] { found = device->reconnect(30s, 100ms); });
    // Away for 300 ms on the device's clock: searches find nothing until it has passed.
    EXPECT_TRUE(eventually([&] { return attached->search_count() >= 2; }));
    // Exactly the absence given to `link_rediscoverable`, so the next search can find the device.
    clock->advance(300ms);
    reconnecting.join();

    ASSERT_TRUE(found);
    const auto held = bootloader->snapshot();
    EXPECT_EQ(held.mode, zar::devsim::device_mode::application);
    EXPECT_EQ(held.chips.at(rediscoveredChipId).image, sector);
    EXPECT_TRUE(held.chips.at(rediscoveredChipId).validated);
    device->close();
}

} // namespace
} // namespace zarorv::Bootloader

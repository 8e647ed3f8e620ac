/*
 * Flashes every chip of each release model through the library and checks the result from two
 * sides. The device must report the package's versions after the flash, and the simulator must
 * print, when it stops, the size and CRC-32 of the bytes each chip holds. Clocks, key store and
 * service endpoint are process-wide, so the fixture sets or clears them around each model. The
 * simulator has to be serving before the keys are installed and the device is looked for.
 */
#include "core/bootloader/bootloader_key_file.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/zarorv_repo.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/devsim_firmware.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/flash_run.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/device/reconnect_clock.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <signal.h>
#include <string>

namespace zar::e2e {
namespace {

// The version a component record carries for major.minor.
std::uint32_t component_version(const core::fw_version& version)
{
    // Major 3 and minor 7 give 0x0307, the same packing reported_versions uses, so the two can be
    // compared directly.
    return static_cast<std::uint32_t>(version.major) << 8 | version.minor;
}

// The versions the device reports of the chips it lists, by chip id, as major.minor.
std::map<std::uint32_t, std::uint32_t> reported_versions(zarorv::Device& device)
{
    std::map<std::uint32_t, std::uint32_t> versions;
    // A refresh that never succeeds gives an empty map, which the callers notice when they look
    // for a chip's id.
    if (!test_support::eventually([&] { return device.refreshComponentVersions(); }))
        return versions;
    for (const auto& report : device.getComponentVersions(false))
        versions[report.id] = static_cast<std::uint32_t>(report.major) << 8 | report.minor;
    return versions;
}

// One zar-devsim device with its bootloader keys, flashed by the library's pipeline from the
// package zar-devsim wrote, through the stand-in device-sharing service; every pause leaps.
class DevsimModelFlash : public ::testing::TestWithParam<devsim_release_model> {
protected:
    void SetUp() override
    {
        // Both places share one clock object, so a leap made in one is seen by the other.
        zarorv::Bootloader::setBootloaderClock(clock);
        zarorv::setReconnectClock(clock);
    }
    void TearDown() override
    {
        // Runs even when an ASSERT has left the test body early, so neither the leaping clock nor
        // this model's keys and port carry over to the next test.
        zarorv::Bootloader::setBootloaderClock(nullptr);
        zarorv::setReconnectClock(nullptr);
        zarorv::Bootloader::setKeyStore(nullptr);
        zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
    }

    // Null unless exactly one device is found. The endpoint is also set process-wide, not just for
    // this finder, and stays so until TearDown.
    std::shared_ptr<zarorv::Device> found_device(std::uint16_t port)
    {
        const auto endpoint = *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", port);
        zarorv::Mobrel::setServiceEndpoint(endpoint);
        const auto devices = zarorv::DeviceFinder(zarorv::DeviceFinder::defaultTransports(endpoint)).findAll();
        return devices.size() == 1 ? devices.front() : nullptr;
    }

    std::shared_ptr<test_support::leaping_clock> clock = std::make_shared<test_support::leaping_clock>();
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    core::event_manager events;
    devsim_firmware firmware;
};

TEST_P(DevsimModelFlash, EveryChipTakesItsImageAndReportsItsNewVersionOnceFoundAgain)
{
    const auto& model = GetParam();
    const auto package = firmware.load(model.key);
    ASSERT_TRUE(package);
    devsim_process devsim(
        {"--device", std::string(model.model) + ":" + model.serial, "--bootloader-keys", firmware.key_file().string()});
    // Read only after the devsim_process constructor has returned, that is, once the simulator
    // that was given the same path is serving.
    ASSERT_TRUE(core::install_bootloader_keys(firmware.key_file(), events));
    const auto device = found_device(devsim.port());
    ASSERT_TRUE(device);
    ASSERT_TRUE(test_support::eventually([&] { return device->open(1, proceed); }));

    const auto before = reported_versions(*device);
    for (const auto& chip : model.chips) {
        core::fw_version version;
        ASSERT_TRUE(package->get_version(chip.image, version)) << chip.image;
        ASSERT_TRUE(before.contains(chip.id)) << int(chip.id);
        // With equal versions the check after the flash would pass even if nothing had been
        // written.
        EXPECT_NE(before.at(chip.id), component_version(version)) << "the release must bring another version";
    }

    const core::zarorv_repo repo(package);
    ASSERT_TRUE(zarorv::Bootloader::flashChips(*device, repo, proceed, false, false));

    ASSERT_TRUE(device->isOpen());
    const auto after = reported_versions(*device);
    for (const auto& chip : model.chips) {
        // The result needs no check here: the same lookup was asserted for each chip before the
        // flash.
        core::fw_version version;
        package->get_version(chip.image, version);
        ASSERT_TRUE(after.contains(chip.id)) << int(chip.id);
        EXPECT_EQ(after.at(chip.id), component_version(version)) << int(chip.id);
    }
    device->close();

    // end() returns the exit code, so 0 means the simulator handled the signal and exited by
    // itself; being killed by SIGTERM would give 128 + 15 = 143.
    ASSERT_EQ(devsim.end(SIGTERM), 0);
    // Reads until the pipe's writing end is closed, so it comes after end(); with the simulator
    // still running it would block.
    const auto output = devsim.remaining_output();
    for (const auto& chip : model.chips) {
        const auto bytes = held_bytes(*package, chip);
        ASSERT_FALSE(bytes.empty()) << chip.image;
        // The added newline makes the match fail if anything follows the CRC on that line.
        EXPECT_NE(output.find(flashed_line(model.serial, chip.id, bytes) + "\n"), std::string::npos)
            << chip.image << " in:\n"
            << output;
    }
}

// GoogleTest allows no hyphen in a parameter's name, so "brelo4-2" becomes "brelo42"; names must
// still differ once hyphens are gone.
INSTANTIATE_TEST_SUITE_P(Models, DevsimModelFlash, ::testing::ValuesIn(devsim_release_models()), [](const auto& info) {
    std::string name = info.param.model;
    std::erase(name, '-');
    return name;
});

} // namespace
} // namespace zar::e2e

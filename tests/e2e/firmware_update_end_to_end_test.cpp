/*
 * Runs whole firmware updates of a simulated Toven 3 and checks both what ends up in its chips and
 * what the user is told on the way. The fixture makes the rig, and a test may bend the simulated
 * memory or replace the rig before it opens the device. A run starts either through flashChips on
 * an open device or through open itself, once an extension holding a repository has been added.
 * Results are read from a snapshot of the bootloader's memory and from the status lines that
 * recorder() gathers.
 */
#include "tests/e2e/flash_test.hpp"
#include "tests/support/core/bootloader/toven3_flash_rig.hpp"
#include "tests/support/eventually.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/bootloader/flash_run.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace zar::test_support {
namespace {

using Status = zarorv::Device::OpenStatusType;

class firmware_update : public flash_test {
protected:
    // Made in the constructor, so a test body finds a rig ready and may still swap it for one with
    // other image sizes before anything is opened.
    firmware_update() { rig = std::make_unique<toven3_flash_rig>(); }

    // Every chip holds its image, finalized, and the main chip's application runs again.
    void expect_every_chip_flashed() const
    {
        // One snapshot serves all the checks, so they describe the same moment.
        const auto memory = rig->bootloader->snapshot();
        for (const auto& [chip, image] : rig->expected()) {
            // This must stop the check on failure: at() throws for a chip that was never written.
            ASSERT_TRUE(memory.chips.contains(chip)) << int(chip);
            EXPECT_TRUE(memory.chips.at(chip).image == image) << int(chip);
            EXPECT_TRUE(memory.chips.at(chip).validated) << int(chip);
            EXPECT_TRUE(memory.chips.at(chip).finalized) << int(chip);
        }
        EXPECT_EQ(memory.chips.at(0x52).package_version, (std::array<uint8_t, 4>{3, 4, 5, 6}));
        EXPECT_EQ(memory.mode, devsim::device_mode::application);
    }
};

TEST_F(firmware_update, FlashesEveryToven3ChipFromAPackageAndFindsTheDeviceAgain)
{
    ASSERT_TRUE(open_device());
    const auto repo = rig->repository();
    ASSERT_TRUE(zarorv::Bootloader::flashChips(*rig->device, *repo, recorder(), false, true));

    expect_every_chip_flashed();
    expect_back_with_new_versions();
}

TEST_F(firmware_update, ProgressIsFitForAProgressBar)
{
    // The device must be open before flashChips is called; only the open's own flashing, tested
    // below, starts from a closed one.
    ASSERT_TRUE(open_device());
    ASSERT_TRUE(zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), false, true));
    const std::vector<std::string> places = {"ZCHIP (1 of 4)", "SCHIP (2 of 4)", "Linux Flash (3 of 4)",
                                             "PALK-01-Z (4 of 4)"};
    std::string text;
    double last = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.type, Status::Progress) << line.text;
        ASSERT_TRUE(line.fraction) << line.text;
        EXPECT_TRUE(std::isfinite(*line.fraction) && *line.fraction >= 0 && *line.fraction <= 1) << line.text;
        // A fraction may fall only when the text changes, since each step counts from its own
        // start. With the same text, 0.4 then 0.7 passes and 0.7 then 0.4 fails; a new text may
        // begin at 0 again.
        if (line.text == text) {
            EXPECT_GE(*line.fraction, last) << line.text;
        }
        text = line.text;
        last = *line.fraction;
        // Each line has to name the chip and its place in the run, or be the connecting line,
        // which belongs to no chip.
        const bool named = std::any_of(places.begin(), places.end(),
                                       [&](const auto& place) { return line.text.find(place) != std::string::npos; });
        EXPECT_TRUE(named || line.text == "Connecting to the device...") << line.text;
    }
    // Each chip's writing step must reach exactly 1.0, so a bar never leaves a chip short of full.
    for (const auto& place : places) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return line.text.starts_with("Flashing " + place + ": Writing") && line.fraction == 1.0;
        })) << place;
    }
    EXPECT_EQ(lines.back().text, "Connecting to the device...");
    EXPECT_EQ(lines.back().fraction, 1.0);
}

TEST_F(firmware_update, ADeviceInItsBootloaderIsFlashedWhenOpenedAndThenOpens)
{
    rig->bootloader->with([](devsim::bootloader_memory& memory) {
        memory.mode = devsim::device_mode::bootloader;
        memory.silent_in_bootloader = true;
    });
    // The extension has to hold its repository and be on the device before open is called, because
    // here the open does the flashing. The recorder's default answer, Proceed, accepts the
    // question.
    auto extension = std::make_shared<zarorv::Bootloader::Extension>(*rig->device);
    extension->setRepo(rig->repository());
    rig->device->addExtension(extension);

    ASSERT_TRUE(rig->device->open(1, recorder()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().type, Status::UpdateQuestion);
    EXPECT_EQ(lines.front().text, "A firmware update is required to use this device, continue?");
    expect_every_chip_flashed();
    // Only the application's start restarted it: it sat in its bootloader already.
    EXPECT_EQ(rig->bootloader->restarts(), 1u);
}

TEST_F(firmware_update, ARejectedSectorStopsTheRunAndTheNextOpenRecoversTheDevice)
{
    // The third sector of SCHIP is refused; ZCHIP has only two.
    toven3_images sizes;
    // Five sectors leave two still unsent when the third is refused, so a run that carried on
    // would show in the write count.
    sizes.sector_counts[0x5B] = 5;
    rig = std::make_unique<toven3_flash_rig>(sizes);
    rig->bootloader->with([](devsim::bootloader_memory& memory) {
        // The index counts from zero: 2 is the third write to a chip. A chip of two sectors has
        // only indexes 0 and 1 and gets through.
        memory.faults.reject_write = 2;
        memory.silent_in_bootloader = true;
    });
    ASSERT_TRUE(open_device());
    EXPECT_FALSE(zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), false, true));

    auto memory = rig->bootloader->snapshot();
    // Two accepted writes and the refused one make 3; sectors four and five were never tried.
    EXPECT_EQ(memory.chips.at(0x5B).writes, 3u);
    // No entry at all means the run ended before it came to this chip.
    EXPECT_FALSE(memory.chips.contains(0x6D));
    EXPECT_FALSE(memory.chips.at(0x52).finalized);
    EXPECT_EQ(memory.mode, devsim::device_mode::bootloader);
    // The link still reads and the heartbeat's status request is answered.
    EXPECT_FALSE(rig->device->com->readsArePaused());
    EXPECT_TRUE(rig->device->heartbeat);
    auto filter = std::make_shared<zarorv::MessageFilter>(zarorv::Message::Type::ResetStatus);
    // One request waits just 100 ms, so it is repeated until an answer arrives in time.
    EXPECT_TRUE(eventually([&] {
        return rig->device->com->waitForMessageSync([&] { return rig->device->com->sendCommand(0xBC); }, filter,
                                                    std::chrono::milliseconds(100)) != nullptr;
    }));

    // Opened afresh, it cannot be talked to, and is flashed from its bootloader.
    rig->device->close();
    // The fault has to go before the next open, or the third sector would be refused again.
    rig->bootloader->with([](devsim::bootloader_memory& memory) { memory.faults.reject_write.reset(); });
    auto extension = std::make_shared<zarorv::Bootloader::Extension>(*rig->device);
    extension->setRepo(rig->repository());
    rig->device->addExtension(extension);
    lines.clear();
    ASSERT_TRUE(rig->device->open(1, recorder()));
    memory = rig->bootloader->snapshot();
    for (const auto& [chip, image] : rig->expected())
        EXPECT_TRUE(memory.chips.at(chip).image == image && memory.chips.at(chip).finalized) << int(chip);
    EXPECT_EQ(memory.mode, devsim::device_mode::application);
}

TEST_F(firmware_update, ADeviceThatDoesNotComeBackFailsTheRun)
{
    // Unlike the tests above, silent_in_bootloader is left unset, as this one needs the device to
    // open while in its bootloader.
    rig->bootloader->with([](devsim::bootloader_memory& memory) { memory.mode = devsim::device_mode::bootloader; });
    ASSERT_TRUE(open_device());
    // Once restarted it stays away far longer than the run looks for it.
    rig->attached->absent_after_restart = std::chrono::hours(1);
    // Starts as true so that only the value flashChips returns can make the check below pass.
    bool result = true;
    const auto printed = zarorv::Bootloader::test::captureDebug(
        [&] { result = zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), true, true); });
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("Failed to reconnect to comm\n"), std::string::npos);
    const auto memory = rig->bootloader->snapshot();
    // The device itself did restart into its application; what failed is finding it again.
    EXPECT_EQ(memory.mode, devsim::device_mode::application);
    EXPECT_NE(lines.back().text, "Connecting to the device...");
}

} // namespace
} // namespace zar::test_support

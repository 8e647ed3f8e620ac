#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/core/bootloader/toven3_flash_rig.hpp"
#include "tests/support/eventually.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/bootloader/flash_run.hpp"
#include "zarorv/device/reconnect_clock.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace zar::test_support {
namespace {

using Status = zarorv::Device::OpenStatusType;
using Directive = zarorv::Device::OpenDirective;

struct status_line {
    Status type;
    std::string text;
    std::optional<double> fraction;
};

// Flashes over the in-process link with every pause and search leaping ahead, so only the
// exchanges with the simulated device take time.
class firmware_update : public testing::Test {
protected:
    void SetUp() override
    {
        zarorv::Bootloader::setBootloaderClock(clock);
        zarorv::setReconnectClock(clock);
    }
    void TearDown() override
    {
        rig->device->close();
        zarorv::Bootloader::setBootloaderClock(nullptr);
        zarorv::setReconnectClock(nullptr);
    }

    zarorv::Device::OpenHandler recorder(Directive answer = Directive::Proceed)
    {
        return [this, answer](Status type, const std::string& text, std::optional<double> fraction) {
            lines.push_back({type, text, fraction});
            return answer;
        };
    }

    // Every chip holds its image, finalized, and the main chip's application runs again.
    void expect_every_chip_flashed() const
    {
        const auto memory = rig->bootloader->snapshot();
        for (const auto& [chip, image] : rig->expected()) {
            ASSERT_TRUE(memory.chips.contains(chip)) << int(chip);
            EXPECT_TRUE(memory.chips.at(chip).image == image) << int(chip);
            EXPECT_TRUE(memory.chips.at(chip).validated) << int(chip);
            EXPECT_TRUE(memory.chips.at(chip).finalized) << int(chip);
        }
        EXPECT_EQ(memory.chips.at(0x52).package_version, (std::array<uint8_t, 4>{3, 4, 5, 6}));
        EXPECT_EQ(memory.mode, devsim::device_mode::application);
    }

    std::shared_ptr<leaping_clock> clock = std::make_shared<leaping_clock>();
    std::unique_ptr<toven3_flash_rig> rig = std::make_unique<toven3_flash_rig>();
    std::vector<status_line> lines;
};

std::vector<std::uint32_t> versions_of(const std::vector<zarorv::ComponentVersion>& components)
{
    std::vector<std::uint32_t> out;
    for (const auto& component : components)
        out.push_back(component.version);
    return out;
}

TEST_F(firmware_update, FlashesEveryToven3ChipFromAPackageAndFindsTheDeviceAgain)
{
    ASSERT_TRUE(rig->device->open(1, {}));
    const auto repo = rig->repository();
    ASSERT_TRUE(zarorv::Bootloader::flashChips(*rig->device, *repo, recorder(), false, true));

    expect_every_chip_flashed();
    // Into the bootloader once, back into the application once, found again after each.
    EXPECT_EQ(rig->bootloader->restarts(), 2u);
    EXPECT_EQ(rig->device->com->driver.get(), rig->attached->newest);
    // The connection check ran on the device found last.
    const auto commands = rig->attached->newest->commands();
    const auto sent = [&](std::uint8_t command, std::uint8_t argument) {
        return std::any_of(commands.begin(), commands.end(), [&](const auto& c) {
            return c.command == command && c.arguments == devsim::byte_vector{argument};
        });
    };
    EXPECT_TRUE(sent(0x07, 1));
    EXPECT_TRUE(sent(0x07, 0));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "Connecting to the device...");
    EXPECT_EQ(lines.back().fraction, 1.0);
    // The device reports the new versions.
    ASSERT_TRUE(eventually([&] { return rig->device->refreshComponentVersions(); }));
    EXPECT_EQ(versions_of(rig->device->componentVersions), std::vector<std::uint32_t>(4, toven3_flash_rig::flashed));
    // Reads run and the heartbeat is back.
    EXPECT_FALSE(rig->device->com->readsArePaused());
    EXPECT_TRUE(rig->device->heartbeat);
}

TEST_F(firmware_update, ProgressIsFitForAProgressBar)
{
    ASSERT_TRUE(rig->device->open(1, {}));
    ASSERT_TRUE(zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), false, true));
    const std::vector<std::string> places = {"ZCHIP (1 of 4)", "SCHIP (2 of 4)", "Linux Flash (3 of 4)",
                                             "PALK-01-Z (4 of 4)"};
    std::string text;
    double last = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.type, Status::Progress) << line.text;
        ASSERT_TRUE(line.fraction) << line.text;
        EXPECT_TRUE(std::isfinite(*line.fraction) && *line.fraction >= 0 && *line.fraction <= 1) << line.text;
        if (line.text == text) {
            EXPECT_GE(*line.fraction, last) << line.text;
        }
        text = line.text;
        last = *line.fraction;
        const bool named = std::any_of(places.begin(), places.end(),
                                       [&](const auto& place) { return line.text.find(place) != std::string::npos; });
        EXPECT_TRUE(named || line.text == "Connecting to the device...") << line.text;
    }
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
    sizes.sector_counts[0x5B] = 5;
    rig = std::make_unique<toven3_flash_rig>(sizes);
    rig->bootloader->with([](devsim::bootloader_memory& memory) {
        memory.faults.reject_write = 2;
        memory.silent_in_bootloader = true;
    });
    ASSERT_TRUE(rig->device->open(1, {}));
    EXPECT_FALSE(zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), false, true));

    auto memory = rig->bootloader->snapshot();
    EXPECT_EQ(memory.chips.at(0x5B).writes, 3u);
    EXPECT_FALSE(memory.chips.contains(0x6D));
    EXPECT_FALSE(memory.chips.at(0x52).finalized);
    EXPECT_EQ(memory.mode, devsim::device_mode::bootloader);
    // The link still reads and the heartbeat's status request is answered.
    EXPECT_FALSE(rig->device->com->readsArePaused());
    EXPECT_TRUE(rig->device->heartbeat);
    auto filter = std::make_shared<zarorv::MessageFilter>(zarorv::Message::Type::ResetStatus);
    EXPECT_TRUE(eventually([&] {
        return rig->device->com->waitForMessageSync([&] { return rig->device->com->sendCommand(0xBC); }, filter,
                                                    std::chrono::milliseconds(100)) != nullptr;
    }));

    // Opened afresh, it cannot be talked to, and is flashed from its bootloader.
    rig->device->close();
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
    rig->bootloader->with([](devsim::bootloader_memory& memory) { memory.mode = devsim::device_mode::bootloader; });
    ASSERT_TRUE(rig->device->open(1, {}));
    // Once restarted it stays away far longer than the run looks for it.
    rig->attached->absent_after_restart = std::chrono::hours(1);
    bool result = true;
    const auto printed = zarorv::Bootloader::test::captureDebug(
        [&] { result = zarorv::Bootloader::flashChips(*rig->device, *rig->repository(), recorder(), true, true); });
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("Failed to reconnect to comm\n"), std::string::npos);
    const auto memory = rig->bootloader->snapshot();
    EXPECT_EQ(memory.mode, devsim::device_mode::application);
    EXPECT_NE(lines.back().text, "Connecting to the device...");
}

} // namespace
} // namespace zar::test_support

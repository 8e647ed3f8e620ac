/*
 * These tests drive FlashRun over a simulated device, mostly with scripted chips that log calls
 * such as "open 0x52" in place of talking to hardware. A run takes its phases from the device's
 * pipeline and its images from a repository, and the tests compare the logged calls, the sent
 * commands, the reconnect waits and the status lines with what is expected. The bootloader clock
 * lives outside the fixture, so it has to be set before a run and cleared afterwards. The last
 * test swaps the scripted chips for the real chip communication against a simulated bootloader.
 */
#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/bootloader/flash_run_support.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/flash_run.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;
using test::ChipScript;
using test::enterBootloader;
using test::PipelineDevice;

using Line = std::pair<std::string, std::optional<double>>;
// Final status line of a successful run. It is expected even when no chip needed flashing, so a
// caller can take it as the end of the progress.
const Line connected{"Connecting to the device...", 1.0};

// Shared state for the runs below. The script and the status lines collect across calls of run(),
// so a test that loops over cases has to reset whichever of them it compares.
class FlashRunTest : public testing::Test {
protected:
    // The clock is installed before the device is opened, so it is in place for whatever a run
    // does later.
    void SetUp() override
    {
        setBootloaderClock(clock);
        ASSERT_TRUE(device->com->open());
    }
    // Closes whichever device the member holds by now, as a test may have replaced the one SetUp
    // opened. Passing nullptr keeps this test's clock from reaching the next one.
    void TearDown() override
    {
        device->com->close();
        setBootloaderClock(nullptr);
    }

    // Builds a new FlashRun for each call, so nothing but the fixture's own members carries over
    // from one run to the next. The script both steers the fake chips and receives their calls.
    bool run(const FWRepo& repo, bool inBootloader = false, bool force = false)
    {
        return FlashRun(*device, repo, lines.handler(), inBootloader, force, test::fakeChips(script)).run();
    }

    // Searches the whole command history of the current device, not just the last run. A test that
    // needs a clean answer for each case either replaces the device or expects false throughout.
    bool sentEnterBootloader() const
    {
        const auto commands = device->driver().commands();
        return std::any_of(commands.begin(), commands.end(),
                           [](const auto& command) { return command.command == enterBootloader; });
    }

    std::shared_ptr<zar::test_support::leaping_clock> clock = std::make_shared<zar::test_support::leaping_clock>();
    std::shared_ptr<PipelineDevice> device = std::make_shared<PipelineDevice>(PipelineDevice::profile());
    // Works in both directions: failing, throwing and canFinalize tell the fake chips how to
    // behave, and calls lists what the run asked of them.
    ChipScript script;
    test::StatusLines lines;
};

// The 17 calls of a full run. Both chips are flashed before either is finalized, and 0x52 is
// opened once more at the end to enter the application. Other tests compare against prefixes of
// this list, so moving an entry changes the counts they use.
const std::vector<std::string> flashBoth = {"open 0x52",     "flash 0x52", "close 0x52",       "open 0x5B",
                                            "flash 0x5B",    "close 0x5B", "canFinalize 0x52", "open 0x52",
                                            "finalize 0x52", "close 0x52", "canFinalize 0x5B", "open 0x5B",
                                            "finalize 0x5B", "close 0x5B", "open 0x52",        "enterApplication 0x52",
                                            "close 0x52"};

// Forcing matters here: 0x52 already reports the version of its image and would be skipped
// otherwise.
TEST_F(FlashRunTest, RunsEveryPhaseInOrderOpeningAndClosingEachChipAndChecksTheConnection)
{
    EXPECT_TRUE(run(test::imagesFor({0x52, 0x5B}), false, true));
    EXPECT_EQ(script.calls, flashBoth);
    EXPECT_TRUE(sentEnterBootloader());
    // The 30 second wait follows the command that enters the bootloader, and the 60 second wait
    // belongs to the reconnect after the last chip call.
    EXPECT_EQ(device->reconnects, (std::vector<std::chrono::milliseconds>{30000ms, 60000ms}));
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_EQ(lines.lines.back(), connected);
}

// Which chips a run flashes, by the versions the device reports (0x52 at 1.0, 0x5B none) and the
// images the repository holds (each at 1.0).
TEST_F(FlashRunTest, FlashesTheChipsWhoseVersionDiffersOrIsForced)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> images;
        bool force;
        bool forceFlashSetting;
        std::vector<std::string> calls;
        // Also stands for entering the bootloader and for reconnecting, since all three happen
        // together or not at all in these cases.
        bool checksConnection;
    };
    // Without a flash of 0x52 its finalize and its enterApplication drop out too, so this list
    // ends with the close of 0x5B.
    const std::vector<std::string> only5B = {"open 0x5B", "flash 0x5B",    "close 0x5B", "canFinalize 0x5B",
                                             "open 0x5B", "finalize 0x5B", "close 0x5B"};
    // The mirror case: 0x5B has no image, so neither its flash nor its canFinalize question
    // appears, while 0x52 goes through all its steps.
    const std::vector<std::string> only52 = {
        "open 0x52",     "flash 0x52", "close 0x52", "canFinalize 0x52",      "open 0x52",
        "finalize 0x52", "close 0x52", "open 0x52",  "enterApplication 0x52", "close 0x52"};
    // In the first row 0x52 reports 1.0 and its image is 1.0, so it makes no calls, while 0x5B
    // reports nothing and is flashed. The second and third rows differ only in where the force
    // comes from, the argument or the pipeline setting, and must give the same calls.
    const Case cases[] = {
        {"equal version skipped, unreported one flashed", {0x52, 0x5B}, false, false, only5B, true},
        {"force flashes the equal one", {0x52, 0x5B}, true, false, flashBoth, true},
        {"the pipeline's setting flashes the equal one", {0x52, 0x5B}, false, true, flashBoth, true},
        {"no image version: skipped with its finalize", {0x52}, true, false, only52, true},
        {"nothing to flash: no connection check", {0x52}, false, false, {}, false},
    };
    for (const auto& c : cases) {
        // A new device for each case, because the ForceFlash setting, the command history and the
        // reconnect list would otherwise leak into the next one.
        device = std::make_shared<PipelineDevice>(PipelineDevice::profile());
        ASSERT_TRUE(device->com->open());
        if (c.forceFlashSetting)
            device->pipeline.settings[BootloaderSetting::ForceFlash] = true;
        script = {};
        lines = {};
        EXPECT_TRUE(run(test::imagesFor(c.images), false, c.force)) << c.name;
        EXPECT_EQ(script.calls, c.calls) << c.name;
        const auto commands = device->driver().commands();
        // Command 0xBC anywhere in the history counts as the connection check.
        const bool checked =
            std::any_of(commands.begin(), commands.end(), [](const auto& command) { return command.command == 0xBC; });
        EXPECT_EQ(checked, c.checksConnection) << c.name;
        // A run that flashes nothing never takes the device out of its application.
        EXPECT_EQ(sentEnterBootloader(), c.checksConnection) << c.name;
        EXPECT_EQ(device->reconnects.empty(), !c.checksConnection) << c.name;
        EXPECT_EQ(lines.lines.back(), connected) << c.name;
        device->com->close();
    }
}

// The image is missing for 0x5B, so even a forced run skips it and still succeeds. The place "2 of
// 2" counts the chips of the pipeline, not those that end up being flashed.
TEST_F(FlashRunTest, SaysWhyAChipIsSkipped)
{
    EXPECT_TRUE(run(test::imagesFor({0x52}), false, true));
    const auto texts = lines.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Skipping SCHIP (2 of 2): the firmware holds no image for it"),
              texts.end());
}

TEST_F(FlashRunTest, TheFirstFailingPhaseEndsTheRun)
{
    struct Case {
        std::string failing;
        // Includes the failing call itself. "flash 0x5B" is the fifth entry of flashBoth, so the
        // row says 5, and the close that would come sixth is not made.
        size_t calls; // made before the run stopped
        const char* line;
    };
    // The messages print the chip id in decimal, so 0x5B appears as 91.
    const Case cases[] = {
        {"open 0x5B", 4, "Failed to open communication while flashing chip id: 91"},
        {"flash 0x5B", 5, "Failed to flash chip id: 91"},
        {"close 0x5B", 6, "Failed to close communication while flashing chip id: 91"},
        {"finalize 0x52", 9, ""},
        {"enterApplication 0x52", 16, ""},
    };
    for (const auto& c : cases) {
        // The device is shared by all cases here, so the script and the reconnect list are reset
        // by hand. Without that the second case would see the calls and waits of the first.
        script = {};
        script.failing = {c.failing};
        device->reconnects.clear();
        // Starts as true so that only a run that really returned false can satisfy the check
        // below.
        bool result = true;
        const auto printed = test::captureDebug([&] { result = run(test::imagesFor({0x52, 0x5B}), false, true); });
        EXPECT_FALSE(result) << c.failing;
        EXPECT_EQ(script.calls, std::vector<std::string>(flashBoth.begin(), flashBoth.begin() + c.calls)) << c.failing;
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.failing;
        // The Reconnect phase after them never ran.
        EXPECT_EQ(device->reconnects, std::vector<std::chrono::milliseconds>{30000ms}) << c.failing;
    }
}

TEST_F(FlashRunTest, ADeviceThatDoesNotComeBackFailsTheReconnect)
{
    // Affects both reconnects, yet only the final one decides the result: all 17 chip calls are
    // still made before the run fails.
    device->comesBack = false;
    bool result = true;
    const auto printed = test::captureDebug([&] { result = run(test::imagesFor({0x52, 0x5B}), false, true); });
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("Failed to reconnect to comm"), std::string::npos);
    // Entering the bootloader went on although the device was not found there.
    EXPECT_EQ(script.calls, flashBoth);
}

// Starting in the bootloader removes both the command and the 30 second wait that follows it. The
// 60 second wait at the end stays.
TEST_F(FlashRunTest, InTheBootloaderAlreadyNoCommandSendsItThere)
{
    EXPECT_TRUE(run(test::imagesFor({0x52, 0x5B}), true, true));
    EXPECT_FALSE(sentEnterBootloader());
    EXPECT_EQ(device->reconnects, std::vector<std::chrono::milliseconds>{60000ms});
}

TEST_F(FlashRunTest, AChipMissingFromTheDeviceFailsBeforeAnythingIsSent)
{
    // Inserted behind the first phase, so an empty call list and no sent command show that chip
    // ids are resolved before even that first phase acts.
    device->pipeline.phases.insert(device->pipeline.phases.begin() + 1, std::make_shared<FlashPhase>(7, 5));
    bool result = true;
    const auto printed = test::captureDebug([&] { result = run(test::imagesFor({0x52, 0x5B}), false, true); });
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("Failed to find chip info for chip id: 7\n"), std::string::npos);
    EXPECT_TRUE(script.calls.empty());
    EXPECT_FALSE(sentEnterBootloader());
}

TEST_F(FlashRunTest, AMissingOrBrokenImageFailsBeforeTheDeviceLeavesItsApplication)
{
    struct Case {
        const char* name;
        zar::test_support::bytes image;
    };
    // Each row replaces only the image of 0x5B and leaves a good one for 0x52. The run must refuse
    // as a whole rather than flash 0x52 first and then stop halfway.
    const Case cases[] = {
        {"not an image", {1, 2, 3}},
        {"another chip's",
         zar::test_support::build_ief({.product = test::product, .chip = 0x52, .sectors = {{0, {1}}}})},
        {"another product's", zar::test_support::build_ief({.product = 12, .chip = 0x5B, .sectors = {{0, {1}}}})},
        {"cut short",
         [] {
             auto bytes = zar::test_support::build_ief(
                 {.product = test::product, .chip = 0x5B, .sectors = {{0, {1, 2, 3, 4, 5, 6, 7, 8}}}});
             // Losing the last byte leaves the image shorter than the eight data bytes it was
             // built with.
             bytes.pop_back();
             return bytes;
         }()},
        {"without data", zar::test_support::build_ief({.product = test::product, .chip = 0x5B})},
    };
    for (const auto& c : cases) {
        auto repo = test::imagesFor({0x52, 0x5B});
        // This name is the one under which the image for 0x5B is looked up, as the SCHIP status
        // line below confirms.
        repo.images["schip.ief"] = c.image;
        script = {};
        lines = {};
        EXPECT_FALSE(run(repo, false, true)) << c.name;
        EXPECT_TRUE(script.calls.empty()) << c.name;
        EXPECT_FALSE(sentEnterBootloader()) << c.name;
        // The comparison is exact: this is the sole status line, with no connecting line after it.
        EXPECT_EQ(lines.texts(), std::vector<std::string>{"SCHIP (2 of 2): the firmware image is missing or broken"})
            << c.name;
    }
}

// Differs from the unforced run whose only image is current, which returns true. Asking for a
// forced flash with nothing to write is an error.
TEST_F(FlashRunTest, ForcedWithoutAnyImageFailsInsteadOfReportingSuccess)
{
    EXPECT_FALSE(run(test::imagesFor({}), false, true));
    EXPECT_TRUE(script.calls.empty());
    EXPECT_FALSE(sentEnterBootloader());
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"No firmware image for this device"});
}

TEST_F(FlashRunTest, AnEmptyPipelineFailsAndReportsNothing)
{
    // With no phases the run returns false without a status line or a command, so the return value
    // is the caller's only sign of failure.
    device->pipeline = {};
    EXPECT_FALSE(run(test::imagesFor({0x52, 0x5B}), false, true));
    EXPECT_TRUE(lines.lines.empty());
    EXPECT_TRUE(device->driver().commands().empty());
}

TEST_F(FlashRunTest, AFinalizeWithoutAFlashPhaseFailsTheRun)
{
    // Both regular chips are flashable here, so the result can only come from the finalize of
    // 0x6D, which no flash phase precedes.
    device->pipeline.phases.push_back(std::make_shared<FinalizePhase>(0x6D, 5));
    EXPECT_FALSE(run(test::imagesFor({0x52, 0x5B}), false, true));
}

// A refusal to finalize is not a failure. The open, finalize and close for that step are left out,
// and the run goes on to enterApplication and returns true.
TEST_F(FlashRunTest, AChipThatCannotFinalizeIsAskedButNeverOpened)
{
    script.canFinalize = false;
    EXPECT_TRUE(run(test::imagesFor({0x52}), false, true));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"open 0x52", "flash 0x52", "close 0x52", "canFinalize 0x52",
                                                      "open 0x52", "enterApplication 0x52", "close 0x52"}));
}

TEST_F(FlashRunTest, AChipOfAnUnknownProgrammingTypeFailsTheRunBeforeAnythingIsSent)
{
    device->pipeline = {};
    device->pipeline.add<EnterBootloaderPhase>().add<FlashPhase>(0x52, 9);
    bool result = true;
    const auto printed =
        test::captureDebug([&] { result = FlashRun(*device, test::imagesFor({0x52}), {}, false, true).run(); });
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("No chip communication for programming type 9"), std::string::npos);
    EXPECT_FALSE(sentEnterBootloader());
    EXPECT_FALSE(makeChipCommunication(*device, FlashPhase(0x52, 6), device->chips.front()));
}

// Types 0 to 5 give an object. 6, the first value past that range, and 9 give a null result that
// callers have to check.
TEST_F(FlashRunTest, MakesTheChipCommunicationOfEachProgrammingTypeItSpeaks)
{
    for (const uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(makeChipCommunication(*device, FlashPhase(0x52, type), device->chips.front())) << type;
    for (const uint32_t type : {6u, 9u})
        EXPECT_FALSE(makeChipCommunication(*device, FlashPhase(0x52, type), device->chips.front())) << type;
}

// Every line a GUI shows: status type 2, a fraction within 0 to 1 that never goes back while the
// text stays, each flashing line naming its chip and place.
TEST_F(FlashRunTest, ProgressIsFitForAProgressBar)
{
    ASSERT_TRUE(run(test::imagesFor({0x52, 0x5B}), false, true));
    ASSERT_FALSE(lines.lines.empty());
    std::string text;
    double last = 0;
    for (const auto& [line, fraction] : lines.lines) {
        ASSERT_TRUE(fraction) << line;
        EXPECT_TRUE(std::isfinite(*fraction) && *fraction >= 0 && *fraction <= 1) << line;
        // Fractions are compared only between neighbouring lines with the same text. A drop from
        // 0.9 to 0 is fine when the next chip's line begins, but 0.4 followed by 0.3 under one
        // text fails.
        if (line == text) {
            EXPECT_GE(*fraction, last) << line;
        }
        text = line;
        last = *fraction;
        // Apart from the connecting line, each line must carry one of these two chip labels with
        // its place.
        const bool chip =
            line.find("ZCHIP (1 of 2)") != std::string::npos || line.find("SCHIP (2 of 2)") != std::string::npos;
        EXPECT_TRUE(chip || line == "Connecting to the device...") << line;
    }
    EXPECT_TRUE(std::all_of(lines.types.begin(), lines.types.end(),
                            [](auto type) { return type == Device::OpenStatusType::Progress; }));
    const auto texts = lines.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Flashing SCHIP (2 of 2): Writing"), texts.end());
    EXPECT_EQ(lines.lines.back(), connected);
}

TEST_F(FlashRunTest, EveryWayOutLeavesTheDeviceWatchedAndReading)
{
    script.pausesReads = true;
    struct Case {
        std::set<std::string> failing;
        std::optional<std::string> throwing;
    };
    // The three ways out are a flash that reports failure, a flash that throws and a run that
    // finishes. The device state has to be restored in all of them, including when the exception
    // leaves run().
    const Case cases[] = {{{"flash 0x52"}, std::nullopt}, {{}, "flash 0x5B"}, {{}, std::nullopt}};
    for (const auto& c : cases) {
        script.failing = c.failing;
        script.throwing = c.throwing;
        // The result is ignored on purpose of the checks below, and the catch only lets the loop
        // reach them after the throwing case.
        try {
            run(test::imagesFor({0x52, 0x5B}), false, true);
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(device->com->readsArePaused());
        EXPECT_TRUE(device->heartbeat);
    }
}

} // namespace
} // namespace zarorv::Bootloader

namespace zarorv::Bootloader {
namespace {

// The same runs with the real chip communications against the simulated bootloader.
TEST(FlashRunOnSimulator, FlashesOnlyAChipWhoseVersionDiffersAndChecksTheConnectionAfterwards)
{
    struct Case {
        const char* name;
        uint32_t running; // the version the device reports for 0x52; its image is 1.0
        bool flashed;
    };
    const Case cases[] = {{"current", 0x0100, false}, {"older", 0x0009, true}};
    // This test has no fixture, so it sets the clock itself and clears it at the end.
    const auto clock = std::make_shared<zar::test_support::leaping_clock>();
    setBootloaderClock(clock);
    for (const auto& c : cases) {
        auto profile = PipelineDevice::profile();
        profile.components = {{true, 0, 0, 0x52, c.running, 0}};
        zar::devsim::bootloader_memory memory;
        memory.script.start_polls = 0;
        // The profile keeps a shared pointer to the simulated bootloader, through which its memory
        // can be read after the run.
        profile.bootloader = std::make_shared<zar::devsim::bootloader_device>(std::move(memory));
        const auto device = std::make_shared<PipelineDevice>(profile);
        device->pipeline = {};
        // Only a flash and a finalize phase are added. The 0xBC command expected after flashing
        // therefore does not depend on a reconnect phase in the pipeline.
        device->pipeline.add<FlashPhase>(0x52, 5, false, false).add<FinalizePhase>(0x52, 5);
        ASSERT_TRUE(device->com->open());
        test::StatusLines lines;
        EXPECT_TRUE(flashChips(*device, test::imagesFor({0x52}), lines.handler(), false, false)) << c.name;

        const auto held = profile.bootloader->snapshot();
        // The contains test has to come first, because at() throws for a chip the simulator holds
        // no entry for, as may be so when nothing was flashed.
        EXPECT_EQ(held.chips.contains(0x52) && held.chips.at(0x52).finalized, c.flashed) << c.name;
        const auto commands = device->driver().commands();
        const bool checked =
            std::any_of(commands.begin(), commands.end(), [](const auto& command) { return command.command == 0xBC; });
        EXPECT_EQ(checked, c.flashed) << c.name;
        EXPECT_EQ(lines.lines.back(), connected) << c.name;
        device->com->close();
    }
    setBootloaderClock(nullptr);
}

} // namespace
} // namespace zarorv::Bootloader

/*
 * Tests RawApplicationCommunication, which updates a chip while the device runs its application.
 * Opening finds the chip in the device's component list and performs a handshake on the raw link,
 * flashing then checks the image, unlocks if asked and sends the update steps, and
 * enterApplication needs an opened chip. Each test prepares a simulator memory with its faults,
 * lists the chip, runs the calls and reads back what the simulator received. The component list
 * must be filled before open(), which fails without a matching entry.
 */
#include "devsim/bootloader/update_request.hpp"
#include "devsim/wire/host_command.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/zarorv/bootloader/raw_flash_fixture.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/raw_application_communication.hpp"

#include <future>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::devsim::update_code;
using zar::test_support::bootloader_sim;
using zar::test_support::build_ief;
using zar::test_support::eventually;

constexpr uint8_t componentTarget = 7;
// A second product number whose images are accepted on the rawProduct device as well.
constexpr uint8_t universalProduct = 41;

// The raw chip description switched to a single image file. The name has to match the key that
// iefRepo() uses, or flashing finds no image.
ChipInfo iefChip()
{
    auto chip = rawChip();
    chip.imageName = "chip.ief";
    chip.imageFormat = 0;
    return chip;
}

class RawApplicationFlash : public RawFlashTest {
protected:
    // A device whose chip runs its application, answers the update steps at once and answers
    // the raw link with the plain framing unless told otherwise.
    static zar::devsim::bootloader_memory applicationMemory(bool extended = false)
    {
        auto memory = rawMemory(extended);
        memory.script.start_polls = 0;
        memory.script.validate_delay = 0ms;
        return memory;
    }

    // Makes the chip known to the device. The identifier is the chip id with 0x100 set, and
    // extraByte is the target that the update steps must carry later.
    static void listChip(bootloader_sim& sim)
    {
        sim.device->componentVersions = {
            {.valid = true, .extraByte = componentTarget, .identifier = 0x100u | rawChipId, .version = 0}};
    }

    // The update steps the device was sent, in order.
    static std::vector<zar::devsim::update_request> updateSteps(bootloader_sim& sim)
    {
        std::vector<zar::devsim::update_request> steps;
        for (const auto& command : sim.device->driver().commands()) {
            // Commands that are not extended, have another id than 0x1B or do not parse as an
            // update request are passed over, so the list holds update steps only.
            const auto extended = zar::devsim::extended_of(command);
            if (!extended || extended->id != 0x1B)
                continue;
            if (auto request = zar::devsim::update_request_of(extended->data))
                steps.push_back(*request);
        }
        return steps;
    }

    // The raw requests after the handshake: their command bytes, plain framing.
    static std::vector<uint8_t> rawCommands(const zar::devsim::bootloader_memory& memory)
    {
        std::vector<uint8_t> commands;
        for (size_t i = 1; i < memory.chip_requests.size(); ++i)
            commands.push_back(memory.chip_requests[i][0]);
        return commands;
    }

    // Product and chip id are written into the image itself, which lets a test offer one that
    // belongs to a different device.
    zar::test_support::image_repo iefRepo(uint8_t product, uint8_t chipId,
                                          std::vector<zar::test_support::ief_sector> sectors)
    {
        zar::test_support::image_repo repo;
        repo.images["chip.ief"] = build_ief({.product = product, .chip = chipId, .sectors = std::move(sectors)});
        return repo;
    }
};

TEST_F(RawApplicationFlash, AChipMissingFromTheComponentsCannotBeOpened)
{
    // listChip() is left out here, so the lookup fails and the raw link never sees a request.
    bootloader_sim sim(applicationMemory(), rawProduct, keys);
    RawApplicationCommunication chip(sim.device.get(), iefChip(), true);
    const auto printed = captureDebug([&] { EXPECT_FALSE(chip.open()); });
    EXPECT_NE(printed.find("lists no component for Raw chip"), std::string::npos);
    EXPECT_FALSE(chip.isOpen());
    EXPECT_TRUE(sim.memory().chip_requests.empty());
}

TEST_F(RawApplicationFlash, OpeningRunsTheHandshakeWithReadingPausedOnlyMeanwhile)
{
    bootloader_sim sim(applicationMemory(true), rawProduct, keys);
    listChip(sim);
    RawApplicationCommunication chip(sim.device.get(), iefChip(), false);
    ASSERT_TRUE(chip.open());
    EXPECT_TRUE(chip.extendedFraming());
    EXPECT_FALSE(sim.device->com->readsArePaused());
    // The handshake is a single request, and it is all that opening sends over the raw link.
    EXPECT_EQ(sim.memory().chip_requests, (std::vector<byte_vector>{{0x1B, 0xA0}}));
}

TEST_F(RawApplicationFlash, AFailedHandshakeFailsOpenYetCountsAsOpen)
{
    auto memory = applicationMemory();
    // The chip stays silent on the handshake, so open() has to wait until its time runs out.
    memory.chip_faults = {.fault = zar::devsim::chip_link_fault::silence, .only = 0};
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    listChip(sim);
    const auto rx = std::make_shared<zar::test_support::manual_clock>();
    // Has to be in place before open() starts, as the wait for the answer is measured on this
    // clock.
    sim.device->driver().use_rx_clock(rx);
    RawApplicationCommunication chip(sim.device.get(), iefChip(), false);
    // open() blocks while it waits, so it runs on its own thread and this one moves the clock
    // forward in steps of 1000 ms until it returns.
    auto opening = std::async(std::launch::async, [&] { return chip.open(); });
    ASSERT_TRUE(stepUntilReady(*rx, opening, 1000ms));
    EXPECT_FALSE(opening.get());
    // Unlike a chip missing from the component list, a failed handshake leaves isOpen() true, so
    // the result of open() and isOpen() can disagree. Reading is resumed all the same.
    EXPECT_TRUE(chip.isOpen());
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

struct RawUnlockCase {
    const char* name;
    bool authenticate;
    bool applicationRefuses;
    // Expected command bytes on the raw link after the handshake. The list is empty when no raw
    // unlock is needed.
    std::vector<uint8_t> rawCommands;
    size_t applicationChallenges;
};

class RawApplicationUnlock : public RawApplicationFlash, public testing::WithParamInterface<RawUnlockCase> {};

// Flashing has to succeed in every case. What differs is how the chip gets unlocked: not at all,
// by the application's challenge, or over the raw link after the application refused.
TEST_P(RawApplicationUnlock, TheApplicationChallengeComesFirstAndTheRawOneStandsIn)
{
    const auto& param = GetParam();
    auto memory = applicationMemory(true);
    // Makes the application's challenge fail, which is what pushes the code to the raw one.
    memory.faults.wrong_nonce = param.applicationRefuses;
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    listChip(sim);
    const std::vector<uint8_t> sector(64, 0x5C);
    auto repo = iefRepo(rawProduct, rawChipId, {{0, sector}});
    RawApplicationCommunication chip(sim.device.get(), iefChip(), param.authenticate);
    ASSERT_TRUE(chip.open());
    EXPECT_TRUE(chip.flash(repo, {}));
    const auto held = sim.memory();
    std::vector<uint8_t> commands;
    // The loop starts at 1 to leave out the handshake. This memory uses the extended framing,
    // which puts the command byte at index 6.
    for (size_t i = 1; i < held.chip_requests.size(); ++i)
        commands.push_back(held.chip_requests[i][6]);
    EXPECT_EQ(commands, param.rawCommands);
    size_t challenges = 0;
    // The comparison counts as 0 or 1, so this adds up the 0xA2 commands.
    for (const auto& command : sim.device->driver().commands())
        challenges += command.command == 0xA2;
    EXPECT_EQ(challenges, param.applicationChallenges);
    EXPECT_EQ(held.chips.at(rawChipId).image, sector);
    EXPECT_TRUE(held.chips.at(rawChipId).finalized);
    EXPECT_FALSE(sim.device->com->readsArePaused());
}

// In the last row the application is still asked once before the raw commands follow, so its count
// is 1 as in the row before. It is not asked again after the refusal.
INSTANTIATE_TEST_SUITE_P(Orders, RawApplicationUnlock,
                         testing::Values(RawUnlockCase{"NoUnlock", false, false, {}, 0},
                                         RawUnlockCase{"ApplicationChallenge", true, false, {}, 1},
                                         RawUnlockCase{"RawFallback", true, true, {10, 10, 9}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawApplicationFlash, UpdateStepsAddressTheComponentTarget)
{
    bootloader_sim sim(applicationMemory(), rawProduct, keys);
    listChip(sim);
    // Two sectors, so there are steps between the first and the last whose target is checked too.
    auto repo = iefRepo(rawProduct, rawChipId, {{0, byte_vector(32, 1)}, {1, byte_vector(32, 2)}});
    RawApplicationCommunication chip(sim.device.get(), iefChip(), false);
    ASSERT_TRUE(chip.open());
    ASSERT_TRUE(chip.flash(repo, {}));
    const auto steps = updateSteps(sim);
    ASSERT_FALSE(steps.empty());
    for (const auto& step : steps)
        EXPECT_EQ(step.header.target, componentTarget);
    // The version check opens the exchange and finalize closes it. Neither may move, as the
    // refusal test relies on nothing being sent before the check.
    EXPECT_EQ(steps.front().header.update, update_code::validate_firmware);
    EXPECT_EQ(steps.back().header.update, update_code::finalize);
}

TEST_F(RawApplicationFlash, ARefusedVersionIsReportedAndNothingIsSent)
{
    auto memory = applicationMemory();
    // Only the validate step is refused. The single recorded step below therefore means that
    // flashing stopped there and did not try to write.
    memory.faults = {.fault = zar::devsim::update_fault::bad_code, .only = update_code::validate_firmware};
    bootloader_sim sim(std::move(memory), rawProduct, keys);
    listChip(sim);
    auto repo = iefRepo(rawProduct, rawChipId, {{0, byte_vector(32, 1)}});
    RawApplicationCommunication chip(sim.device.get(), iefChip(), false);
    ASSERT_TRUE(chip.open());
    std::vector<Device::OpenStatusType> kinds;
    const auto handler = [&](Device::OpenStatusType kind, const std::string&, std::optional<double>) {
        kinds.push_back(kind);
        return Device::OpenDirective::Proceed;
    };
    EXPECT_FALSE(chip.flash(repo, handler));
    // The handler is called once, with Finished, although flash() returns false. A caller has to
    // look at the return value to tell failure from success.
    EXPECT_EQ(kinds, std::vector<Device::OpenStatusType>{Device::OpenStatusType::Finished});
    const auto steps = updateSteps(sim);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].header.update, update_code::validate_firmware);
}

TEST_F(RawApplicationFlash, AnArchiveOfTwoPartsIsSentAsOneBlockInOrder)
{
    bootloader_sim sim(applicationMemory(), rawProduct, keys);
    listChip(sim);
    auto chip = rawChip();
    // With several names listed, the parts are unpacked and joined in this order. The image the
    // simulator holds must be the 3000 bytes of the first followed by the 1000 of the second, 4000
    // in all.
    chip.imageNames = {"first.zip", "second.zip"};
    zar::test_support::image_repo repo;
    // Present but without bytes, so the expected content can come only from the two parts.
    repo.images["raw.zip"] = {};
    repo.images["first.zip"] = zipOf(patternBytes(3000, 1));
    repo.images["second.zip"] = zipOf(patternBytes(1000, 2));
    RawApplicationCommunication flashing(sim.device.get(), chip, false);
    ASSERT_TRUE(flashing.open());
    ASSERT_TRUE(flashing.flash(repo, {}));
    auto expected = patternBytes(3000, 1);
    const auto second = patternBytes(1000, 2);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(sim.memory().chips.at(rawChipId).image, expected);
}

struct ImageCase {
    const char* name;
    uint8_t product;
    uint8_t chip;
    std::vector<zar::test_support::ief_sector> sectors;
    // Whether flash() accepts the image and returns true.
    bool flashed;
};

class RawApplicationImages : public RawApplicationFlash, public testing::WithParamInterface<ImageCase> {};

TEST_P(RawApplicationImages, OnlyAnImageForThisChipAndProductIsSent)
{
    const auto& param = GetParam();
    bootloader_sim sim(applicationMemory(), rawProduct, keys);
    listChip(sim);
    auto repo = iefRepo(param.product, param.chip, param.sectors);
    // Unlocking is turned on here so that the nonce check below means something: a refused image
    // must be turned down before any challenge starts.
    RawApplicationCommunication chip(sim.device.get(), iefChip(), true);
    ASSERT_TRUE(chip.open());
    EXPECT_EQ(chip.flash(repo, {}), param.flashed);
    if (!param.flashed) {
        EXPECT_TRUE(updateSteps(sim).empty());
        EXPECT_EQ(sim.memory().nonces.size(), 0u);
    }
}

// Each refused row differs from the first in one respect: the product, the chip id or the missing
// sectors. Product 41 also differs but is accepted.
INSTANTIATE_TEST_SUITE_P(
    Images, RawApplicationImages,
    testing::Values(ImageCase{"ThisProduct", rawProduct, rawChipId, {{0, byte_vector(16, 3)}}, true},
                    ImageCase{"UniversalProduct", universalProduct, rawChipId, {{0, byte_vector(16, 3)}}, true},
                    ImageCase{"OtherProduct", 12, rawChipId, {{0, byte_vector(16, 3)}}, false},
                    ImageCase{"OtherChip", rawProduct, 0x53, {{0, byte_vector(16, 3)}}, false},
                    ImageCase{"NoSectors", rawProduct, rawChipId, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawApplicationFlash, EnteringTheApplicationPausesFiveSecondsAfterTheStartCommand)
{
    bootloader_sim sim(applicationMemory(), rawProduct, keys);
    listChip(sim);
    const auto clock = std::make_shared<zar::test_support::leaping_clock>();
    setBootloaderClock(clock);
    RawApplicationCommunication chip(sim.device.get(), iefChip(), false);
    // Before open() the call fails at once, and no pause is recorded on the clock.
    EXPECT_FALSE(chip.enterApplication());
    EXPECT_TRUE(clock->pauses().empty());
    ASSERT_TRUE(chip.open());
    ASSERT_TRUE(chip.enterApplication());
    // One pause of five seconds in total. As the list also covers open(), opening adds no pause of
    // its own.
    EXPECT_EQ(clock->pauses(), std::vector<std::chrono::steady_clock::duration>{5000ms});
}

} // namespace
} // namespace zarorv::Bootloader::test

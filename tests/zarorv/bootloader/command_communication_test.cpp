/*
 * Runs the command-style chip conversation against a simulated bootloader: opening, flashing,
 * closing and the ways each can fail. A test calls start to choose the chip's mode and faults,
 * then drives a CommandCommunication and compares the command bytes the simulator recorded. Keys
 * and the bootloader clock are shared by the process, so the fixture installs them before each
 * test and removes them after. The leaping clock ends pauses at once but remembers their lengths,
 * which lets tests check waiting times without waiting.
 */
#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/bootloader/sim_xtea.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/device/finding_driver.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/command_communication.hpp"
#include "zarorv/bootloader/key_store.hpp"

#include <future>
#include <gtest/gtest.h>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::devsim::byte_vector;
using zar::devsim::chip_link_fault;
using zar::devsim::device_mode;
using zar::test_support::eventually;

constexpr uint8_t commandChipId = 0x44;

// The image name has to match the one repoOf stores under, or flashing would find no image.
ChipInfo commandChip()
{
    ChipInfo chip;
    chip.id = commandChipId;
    chip.name = "Command chip";
    chip.imageName = "command.ief";
    return chip;
}

byte_vector sectorBytes(size_t size, uint8_t seed)
{
    byte_vector bytes(size);
    // Multiplying by 13 alone repeats every 256 bytes, so i / 256 shifts each page: with seed 1,
    // byte 0 is 1 and byte 256 is 2. A part written to the wrong page therefore shows up.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 13 + i / 256 + seed);
    return bytes;
}

// An open device whose chip has a command bootloader; the device is found again after its
// bootloader restarts it. Pauses of the bootloader clock end at once.
class CommandFlash : public testing::Test {
protected:
    void SetUp() override
    {
        setKeyStore(keys.store());
        setBootloaderClock(clock);
    }
    void TearDown() override
    {
        // The device is still null when a test ends before start has made one.
        if (device)
            device->com->close();
        setKeyStore(nullptr);
        setBootloaderClock(nullptr);
    }

    // Builds the simulated chip and a device that can find it again after a restart. It can be
    // called more than once in a test, each call replacing the previous simulator and device.
    void start(device_mode mode, zar::devsim::chip_link_faults faults = {})
    {
        zar::devsim::bootloader_memory memory;
        memory.mode = mode;
        memory.keys = keys.device_keys(product);
        memory.command = zar::devsim::command_bootloader_script{};
        memory.chip_faults = faults;
        bootloader = std::make_shared<zar::devsim::bootloader_device>(std::move(memory));
        auto profile = zar::test_support::sample_profile();
        profile.bootloader = bootloader;
        // Both timings are far longer than a test takes, so nothing driven by them should mix with
        // the recorded requests.
        device = zar::test_support::test_device::make(zar::test_support::sample_profile(),
                                                      {std::chrono::seconds(60), std::chrono::seconds(60)});
        device->product_id = product;
        attached = zar::test_support::link_rediscoverable(*device, profile, 0ms);
        ASSERT_TRUE(device->com->open());
    }

    // The bootloader commands the chip was sent, in order.
    std::vector<uint8_t> commands() const
    {
        std::vector<uint8_t> sent;
        for (const auto& request : bootloader->snapshot().chip_requests)
            sent.push_back(request[1]);
        // Byte 0 of a request is the chip and byte 1 the command, so {0x44, 0xAD} gives 0xAD.
        return sent;
    }

    // Product and chip are those of the fixture's device, so a test varies nothing but the
    // sectors.
    zar::test_support::image_repo repoOf(std::vector<zar::test_support::ief_sector> sectors) const
    {
        zar::test_support::image_repo repo;
        repo.images["command.ief"] =
            zar::test_support::build_ief({.product = product, .chip = commandChipId, .sectors = std::move(sectors)});
        return repo;
    }

    const zar::test_support::generated_keys keys = zar::test_support::generated_keys::draw();
    const std::shared_ptr<zar::test_support::leaping_clock> clock =
        std::make_shared<zar::test_support::leaping_clock>();
    std::shared_ptr<zar::devsim::bootloader_device> bootloader;
    std::shared_ptr<zar::test_support::test_device> device;
    std::shared_ptr<zar::test_support::attached_devices> attached;
};

TEST_F(CommandFlash, AChipInItsBootloaderOpensWithOneModeRequestAndClosesIntoItsApplication)
{
    start(device_mode::bootloader);
    CommandCommunication chip(device.get(), commandChip());
    ASSERT_TRUE(chip.open());
    EXPECT_EQ(chip.lastMode(), CommandCommunication::bootloaderMode);
    EXPECT_TRUE(chip.isOpen());
    EXPECT_EQ(commands(), std::vector<uint8_t>{0xAD});
    ASSERT_TRUE(chip.close());
    // The first 0xAD belongs to open. Closing sends 0x01 and 0xAF, then asks for the mode again to
    // confirm that the application runs.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{0xAD, 0x01, 0xAF, 0xAD}));
    EXPECT_EQ(bootloader->snapshot().mode, device_mode::application);
    // Opening and closing together pause just once, for five seconds.
    EXPECT_EQ(clock->pauses(), std::vector<std::chrono::steady_clock::duration>{5000ms});
    EXPECT_FALSE(device->com->readsArePaused());
}

TEST_F(CommandFlash, AChipInItsApplicationIsRestartedIntoItsBootloaderAndFoundAgain)
{
    start(device_mode::application);
    CommandCommunication chip(device.get(), commandChip());
    ASSERT_TRUE(chip.open());
    // The first mode request finds the application, 0x02 and 0xAF follow, and after the restart a
    // second mode request confirms the bootloader.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{0xAD, 0x02, 0xAF, 0xAD}));
    EXPECT_EQ(bootloader->restarts(), 1u);
    EXPECT_EQ(bootloader->snapshot().mode, device_mode::bootloader);
    // Reads stay paused while the chip is open, and closing it resumes them.
    EXPECT_TRUE(device->com->readsArePaused());
}

TEST_F(CommandFlash, AChipStuckInItsApplicationFailsAfterFourAttempts)
{
    start(device_mode::application, {.stuck_in_application = true});
    CommandCommunication chip(device.get(), commandChip());
    EXPECT_FALSE(chip.open());
    const auto sent = commands();
    // Each attempt sends one 0x02 and causes one restart, so both counts are four.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x02), 4);
    EXPECT_EQ(bootloader->restarts(), 4u);
}

TEST_F(CommandFlash, TwoSilentModeRequestsFailOpenAtOnce)
{
    start(device_mode::bootloader, {.fault = chip_link_fault::silence, .only = 0xAD});
    // Receive timeouts run on this hand-moved clock, so two waits of 2000 ms cost no real time.
    const auto rx = std::make_shared<zar::test_support::manual_clock>();
    dynamic_cast<zar::test_support::in_process_driver&>(*device->com->driver).use_rx_clock(rx);
    CommandCommunication chip(device.get(), commandChip());
    // The call to open blocks until its timeouts pass, so it runs on another thread while this one
    // moves the clock.
    auto opening = std::async(std::launch::async, [&] { return chip.open(); });
    for (int request = 0; request < 2; ++request) {
        // The clock may move only once open is waiting. Moved earlier, the step would not count
        // towards that wait and open would go on blocking.
        ASSERT_TRUE(eventually([&] { return rx->has_wait_for(2000ms); }));
        rx->advance(2000ms);
    }
    EXPECT_FALSE(opening.get());
    EXPECT_TRUE(eventually([&] { return commands() == std::vector<uint8_t>{0xAD, 0xAD}; }));
    EXPECT_EQ(clock->pauses(), std::vector<std::chrono::steady_clock::duration>{500ms});
}

TEST_F(CommandFlash, ClosingAChipThatIsNotInItsBootloaderSendsNothing)
{
    // The simulated chip is in its bootloader, but this object was never opened and has seen no
    // mode, so closing has nothing to undo and succeeds.
    start(device_mode::bootloader);
    CommandCommunication chip(device.get(), commandChip());
    EXPECT_TRUE(chip.close());
    EXPECT_TRUE(commands().empty());
}

TEST_F(CommandFlash, AReadinessAnswerOfZeroIsNotReady)
{
    start(device_mode::bootloader, {.fault = chip_link_fault::stall});
    CommandCommunication chip(device.get(), commandChip());
    // Open normally pauses the reads. It is skipped here, so the test pauses them itself before
    // asking for readiness and resumes them at the end.
    device->com->pauseReads();
    EXPECT_FALSE(chip.isReady());
    EXPECT_FALSE(chip.waitReady(0ms));
    device->com->resumeReads();
}

// The size is that of the first sector only; the second is always 2048 bytes.
struct SectorCase {
    const char* name;
    size_t size;
    bool flashed;
};

class CommandSectors : public CommandFlash, public testing::WithParamInterface<SectorCase> {};

TEST_P(CommandSectors, ASectorGoesInTwoPartsAndArrivesWhole)
{
    const auto& param = GetParam();
    start(device_mode::bootloader);
    const auto first = sectorBytes(param.size, 1);
    const auto second = sectorBytes(2048, 2);
    auto repo = repoOf({{3, first}, {4, second}});
    CommandCommunication chip(device.get(), commandChip());
    ASSERT_TRUE(chip.open());
    std::vector<std::optional<double>> fractions;
    const auto handler = [&](Device::OpenStatusType, const std::string&, std::optional<double> fraction) {
        fractions.push_back(fraction);
        return Device::OpenDirective::Proceed;
    };
    EXPECT_EQ(chip.flash(repo, handler), param.flashed);
    const auto held = bootloader->snapshot();
    if (!param.flashed) {
        // Refused before the first request.
        EXPECT_EQ(commands(), std::vector<uint8_t>{0xAD});
        return;
    }
    // After the opening 0xAD come 0x12, 0x13 and 0x20 once each, then 0x14 twice per sector, four
    // in all, and a single 0x16 at the end.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{0xAD, 0x12, 0x13, 0x20, 0x14, 0x14, 0x14, 0x14, 0x16}));
    const auto& sectors = held.chips.at(commandChipId).sectors;
    ASSERT_EQ(sectors.size(), 2u);
    EXPECT_EQ(sectors.at(3), first);
    EXPECT_EQ(sectors.at(4), second);
    EXPECT_TRUE(held.chips.at(commandChipId).finalized);
    // The rest of the first sector as it went: complete blocks enciphered, a partial one plain.
    const auto& rest = held.chip_requests[5];
    ASSERT_EQ(rest.size(), 2 + param.size - 1024);
    byte_vector tail(rest.begin() + 2, rest.end());
    // XTEA works on blocks of 8 bytes: a rest of 5 has no whole block and stays plain, and a rest
    // of 16 is enciphered completely.
    const size_t whole = tail.size() / 8 * 8;
    const auto key = keys.serial_key(zar::devsim::command_bootloader_script{}.key_value);
    for (size_t at = 0; at < whole; at += 8)
        zar::devsim::xtea_decipher_bytes(tail.data() + at, key);
    EXPECT_EQ(tail, byte_vector(first.begin() + 1024, first.end()));
    // Compares the bytes after the last whole block as they were sent, before any deciphering. The
    // range is empty when the rest divides evenly by 8.
    EXPECT_TRUE(std::equal(rest.begin() + 2 + whole, rest.end(), first.begin() + 1024 + whole));
    EXPECT_EQ(clock->pauses(), (std::vector<std::chrono::steady_clock::duration>{400ms, 400ms}));
    EXPECT_EQ(fractions.back(), 1.0);
}

// The sizes surround the 1024-byte first part: nothing left over, a partial block, two whole
// blocks, and one byte too few, which is refused. The names become test names, so they hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Sizes, CommandSectors,
                         testing::Values(SectorCase{"Exactly1024", 1024, true}, SectorCase{"RestOfFive", 1029, true},
                                         SectorCase{"RestOfWholeBlocks", 1040, true},
                                         SectorCase{"ShorterThan1024", 1023, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandFlash, ARefusedEndOfUpdatePrintsItsCommandNumber)
{
    start(device_mode::bootloader, {.fault = chip_link_fault::refused, .only = 0x16});
    auto repo = repoOf({{0, sectorBytes(1024, 0)}});
    CommandCommunication chip(device.get(), commandChip());
    ASSERT_TRUE(chip.open());
    const auto printed = captureDebug([&] { EXPECT_FALSE(chip.flash(repo, {})); });
    // The code is printed in decimal: 0x16 is 22.
    EXPECT_NE(printed.find("Bootloader did not accept sector (1) code: 22"), std::string::npos) << printed;
}

TEST_F(CommandFlash, AModelWithoutAKeyFailsAfterTheInformationRequest)
{
    // The data-key words are present and the model key is not. The simulated chip still gets its
    // full keys from start, so only the host's side lacks one.
    auto store = std::make_shared<KeyStore>();
    store->setDataKeyWords(keys.data_key_words);
    setKeyStore(store);
    start(device_mode::bootloader);
    auto repo = repoOf({{0, sectorBytes(1024, 0)}});
    CommandCommunication chip(device.get(), commandChip());
    ASSERT_TRUE(chip.open());
    const auto printed = captureDebug([&] { EXPECT_FALSE(chip.flash(repo, {})); });
    EXPECT_NE(printed.find("Failed to get model key (not implemented)"), std::string::npos) << printed;
    // The flash stops after 0x12, before 0x13 is sent.
    EXPECT_EQ(commands(), (std::vector<uint8_t>{0xAD, 0x12}));
}

TEST_F(CommandFlash, FailedAnswersFailTheFlash)
{
    for (const auto fault : {chip_link_fault::short_answer, chip_link_fault::status_zero}) {
        start(device_mode::bootloader, {.fault = fault, .only = 0x14});
        // 1100 bytes go as 1024 and 76, and the fault applies to 0x14 alone, so everything before
        // the sector data succeeds.
        auto repo = repoOf({{0, sectorBytes(1100, 0)}});
        CommandCommunication chip(device.get(), commandChip());
        ASSERT_TRUE(chip.open());
        EXPECT_FALSE(chip.flash(repo, {})) << int(fault);
        // The next round replaces the device, so this one is closed first.
        device->com->close();
    }
}

TEST_F(CommandFlash, ARequestIsCommand0x83WithTheChipAndTheCommandInFront)
{
    start(device_mode::bootloader);
    CommandCommunication chip(device.get(), commandChip());
    ASSERT_TRUE(chip.open());
    const auto& driver = dynamic_cast<zar::test_support::in_process_driver&>(*device->com->driver);
    const auto sent = driver.commands();
    ASSERT_FALSE(sent.empty());
    // Opening ends with the mode request, so that is the last host command recorded.
    EXPECT_EQ(sent.back(), (zar::devsim::host_command{0x83, {commandChipId, 0xAD}}));
    const auto wire = driver.wire_log();
    ASSERT_GE(wire.size(), 2u);
    // The answer goes back raw, unframed: [command][processed][..][..][mode][..].
    EXPECT_EQ(wire.back().bytes, (byte_vector{0xAD, 0x01, 0x00, 0x00, 0xFE, 0x00}));
}

} // namespace
} // namespace zarorv::Bootloader::test

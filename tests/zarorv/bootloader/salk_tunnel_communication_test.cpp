/*
 * Flashes a chip through SALKTunnelCommunication against a simulated bootloader and checks the
 * frames, the progress reported and the result. A test builds its device with simulated(), passing
 * an adjustment that makes the chip refuse, stall or report chosen byte counts, runs flash(), and
 * then reads from the simulated chip what reached it. A full run sends the image in chunks with
 * command 0x00, announces its size with 0x01, and polls with 0x02 until the reported count reaches
 * that size. Waiting goes by the fixture's manual clock, so the tests of the time limit advance it
 * themselves.
 */
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/bootloader/salk_sim.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/salk_tunnel_communication.hpp"
#include "zarorv/device/device_type.hpp"

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::devsim::bootloader_device;
using zar::devsim::bootloader_memory;
using zar::test_support::eventually;
using zar::test_support::manual_clock;
using Bytes = std::vector<uint8_t>;
using Commands = std::vector<uint8_t>;
using Fractions = std::vector<std::optional<double>>;

constexpr uint8_t tunnelledChipId = 0x29;

ChipInfo tunnelledChip()
{
    ChipInfo chip;
    chip.id = tunnelledChipId;
    chip.name = "Switch chip";
    // repoOf() stores the image under this same name; the two must agree for flash() to find it.
    chip.imageName = "switch.bin";
    return chip;
}

class SALKTunnel : public testing::Test {
protected:
    void SetUp() override { setBootloaderClock(clock); }
    void TearDown() override { setBootloaderClock(nullptr); }

    SALKSim simulated(const SALKSim::Adjust& adjust = {}, uint32_t type = otherType)
    {
        SALKSim sim;
        sim.bootloader =
            std::make_shared<bootloader_device>(SALKSim::memoryFor(keys, product, {}, [&](bootloader_memory& memory) {
                // The chip is created here, by its first access, which is why the list of chips
                // passed is empty. The test's own adjustment comes afterwards and can therefore
                // change it.
                memory.salk_chips[tunnelledChipId].tunnelled = true;
                if (adjust)
                    adjust(memory);
            }));
        auto profile = zar::test_support::sample_profile();
        profile.type = type;
        profile.bootloader = sim.bootloader;
        auto device = zar::test_support::test_device::make(std::move(profile));
        device->product_id = product;
        EXPECT_TRUE(device->com->open());
        sim.device = device;
        return sim;
    }

    static zar::test_support::image_repo repoOf(Bytes image)
    {
        zar::test_support::image_repo repo;
        repo.images["switch.bin"] = std::move(image);
        return repo;
    }

    // Flashes through an open tunnel; the fractions reported.
    static bool flash(const SALKSim& sim, const zar::test_support::image_repo& repo, Fractions* fractions = nullptr)
    {
        // Local to the call, so the tunnel is gone when flash() returns and a test can look at the
        // device's normal link.
        SALKTunnelCommunication tunnel(sim.device.get(), tunnelledChip());
        EXPECT_TRUE(tunnel.open());
        return tunnel.flash(repo, [&](Device::OpenStatusType, const std::string& text, std::optional<double> f) {
            EXPECT_EQ(text, "Updating Switch chip; this can take a while");
            if (fractions)
                fractions->push_back(f);
            return Device::OpenDirective::Proceed;
        });
    }

    // A fixture object is made for each test, so keys and clock are not carried over from one to
    // the next.
    const zar::test_support::generated_keys keys = zar::test_support::generated_keys::draw();
    const std::shared_ptr<manual_clock> clock = std::make_shared<manual_clock>();
};

TEST_F(SALKTunnel, WrapsEveryRequestInATunnelFrameOfTheDevicesParity)
{
    struct Case {
        uint32_t type;
        Bytes frame;
    };
    // Inside the usual frame the tunnel puts 0xCD 0xEF, the size of the data in two bytes, and
    // then the command, here 0x02 without data. These five bytes are already an odd count, so only
    // OrvixTOVEN2 adds 0x55 and announces 6.
    const Case cases[] = {
        {otherType, {0xAA, tunnelledChipId, 0x00, 0x05, 0x00, 0xCD, 0xEF, 0x00, 0x00, 0x02}},
        {DeviceType::OrvixTOVEN2, {0xAA, tunnelledChipId, 0x00, 0x06, 0x00, 0xCD, 0xEF, 0x00, 0x00, 0x02, 0x55}},
    };
    for (const auto& c : cases) {
        const auto sim = simulated({}, c.type);
        SALKTunnelCommunication tunnel(sim.device.get(), tunnelledChip());
        ASSERT_TRUE(tunnel.open());
        EXPECT_TRUE(tunnel.writeFrame(0x02, {}));
        ASSERT_TRUE(eventually([&] { return sim.writes().size() == 1; }));
        EXPECT_EQ(sim.writes()[0], c.frame) << c.type;
        // The bootloader took it as a well-formed poll, refused before any size was announced.
        ASSERT_TRUE(tunnel.waitForReplies(1s));
        EXPECT_EQ(tunnel.getReplies().front().code, 0x7F);
        EXPECT_EQ(sim.chip(tunnelledChipId).malformed, 0u);
    }
}

TEST_F(SALKTunnel, StreamsTheImageInChunksAndWaitsUntilItIsProgrammed)
{
    const auto image = pattern(3100, 7);
    for (const uint32_t type : {otherType, uint32_t{DeviceType::OrvixTOVEN2}}) {
        for (const bool split : {false, true}) {
            const auto sim = simulated([&](bootloader_memory& memory) { memory.salk.split_answers = split; }, type);
            Fractions fractions;
            EXPECT_TRUE(flash(sim, repoOf(image), &fractions)) << type << split;
            // While chunks are sent, the fraction is the share of chunks already out, not of
            // bytes: 3100 bytes make three chunks, hence 0, 1/3 and 2/3. The announcement reports
            // no fraction, and the single poll that finds everything programmed reports 1.
            EXPECT_EQ(fractions, (Fractions{0.0, 1.0 / 3, 2.0 / 3, std::nullopt, 1.0})) << type << split;
            const auto chip = sim.chip(tunnelledChipId);
            EXPECT_EQ(chip.stream, image);
            EXPECT_EQ(chip.announced, 3100u);
            EXPECT_EQ(chip.commands, (Commands{0x00, 0x00, 0x00, 0x01, 0x02}));
            EXPECT_EQ(chip.malformed, 0u);
            std::vector<size_t> chunks;
            for (const auto& write : sim.writes()) {
                // Byte 9 of a write is the command inside the tunnel frame, and bytes 7 and 8 are
                // its data size, low byte first: 1536 is sent as 0x00 0x06.
                if (write[9] == 0x00)
                    chunks.push_back(write[7] | (write[8] << 8));
            }
            EXPECT_EQ(chunks, (std::vector<size_t>{1536, 1536, 28}));
        }
    }
}

TEST_F(SALKTunnel, AnEmptyImageIsAnnouncedAndNeedsNoPolling)
{
    const auto sim = simulated();
    Fractions fractions;
    EXPECT_TRUE(flash(sim, repoOf({}), &fractions));
    // There are no chunks to report, and with zero bytes to program the announcement alone
    // completes the flash.
    EXPECT_EQ(fractions, Fractions{std::nullopt});
    EXPECT_EQ(sim.chip(tunnelledChipId).commands, Commands{0x01});
    EXPECT_EQ(sim.chip(tunnelledChipId).announced, 0u);
}

TEST_F(SALKTunnel, JudgesTheProgressTheChipReports)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> counts;
        bool result;
        Fractions fractions;
        size_t polls;
        std::string line = "";
    };
    // Here the fractions are programmed bytes over the 3000 of the image: 1000 gives 1/3. The step
    // back to 500 is polled but not reported, so three polls give two fractions. A count of 5000
    // is reported as 1, not more, and still fails the flash.
    const Case cases[] = {
        {"rising, with one step back", {1000, 500, 3000}, true, {1.0 / 3, 1.0}, 3},
        {"further than the image",
         {1000, 5000},
         false,
         {1.0 / 3, 1.0},
         2,
         "Switch chip reported more bytes programmed than its image holds\n"},
    };
    for (const auto& c : cases) {
        const auto sim = simulated([&](bootloader_memory& memory) { memory.salk.progress = c.counts; });
        Fractions fractions;
        const auto printed =
            captureDebug([&] { EXPECT_EQ(flash(sim, repoOf(pattern(3000, 7)), &fractions), c.result); });
        EXPECT_EQ(printed, c.line) << c.name;
        // Behind the two chunk reports and the announcement's.
        EXPECT_EQ(Fractions(fractions.begin() + 3, fractions.end()), c.fractions) << c.name;
        EXPECT_EQ(sim.chip(tunnelledChipId).count(0x02), c.polls) << c.name;
    }
}

TEST_F(SALKTunnel, ARefusedPollFailsAtOnce)
{
    const auto sim = simulated([](bootloader_memory& memory) {
        memory.salk.progress = {1000};
        memory.salk.refuse = 0x02;
        // The count starts at zero: the first poll is answered with 1000 and the second is
        // refused, which ends the flash without a third.
        memory.salk.refuse_from = 1;
    });
    EXPECT_FALSE(flash(sim, repoOf(pattern(3000, 7))));
    EXPECT_EQ(sim.chip(tunnelledChipId).count(0x02), 2u);
}

TEST_F(SALKTunnel, GivesUpSixtySecondsAfterTheAnnouncementOfASilentChip)
{
    const auto sim = simulated([](bootloader_memory& memory) { memory.salk.stall = 0x02; });
    // An unanswered poll is given three seconds, and 20 of them make up the 60. Each step waits
    // until such a wait is under way, so no poll is skipped.
    const std::vector<std::chrono::milliseconds> polls(20, 3000ms);
    EXPECT_FALSE(stepping(*clock, polls, [&] { return flash(sim, repoOf(pattern(3000, 7))); }));
    EXPECT_EQ(sim.chip(tunnelledChipId).count(0x02), 20u);
}

TEST_F(SALKTunnel, GivesUpSixtySecondsAfterTheAnnouncementOfAChipThatStopsShort)
{
    const auto sim = simulated([](bootloader_memory& memory) { memory.salk.progress = {1000}; });
    auto done = std::async(std::launch::async, [&] { return flash(sim, repoOf(pattern(3000, 7))); });
    // The one count listed is given for every poll, and since answers come at once there are no
    // three-second waits to step through. Seeing polls proves that the announcement is out and the
    // limit running; advancing earlier would not count towards it.
    ASSERT_TRUE(eventually([&] { return sim.chip(tunnelledChipId).count(0x02) >= 3; }));
    clock->advance(60s);
    EXPECT_FALSE(done.get());
}

TEST_F(SALKTunnel, AFailureMidImageLeavesTheDeviceAnsweringItsNormalLink)
{
    const auto sim = simulated([](bootloader_memory& memory) {
        memory.salk.refuse = 0x00;
        memory.salk.refuse_from = 1;
    });
    EXPECT_FALSE(flash(sim, repoOf(pattern(5000, 7))));
    // The second of the four chunks that 5000 bytes need is refused, and neither another chunk nor
    // the announcement follows.
    EXPECT_EQ(sim.chip(tunnelledChipId).commands, (Commands{0x00, 0x00}));
    // A failed flash must also give normal reading back, or the device could no longer answer its
    // ordinary requests.
    EXPECT_FALSE(sim.device->com->readsArePaused());
    EXPECT_TRUE(sim.answersNormally());
}

TEST_F(SALKTunnel, CannotStartTheChipsApplication)
{
    const auto sim = simulated();
    SALKTunnelCommunication tunnel(sim.device.get(), tunnelledChip());
    ASSERT_TRUE(tunnel.open());
    EXPECT_FALSE(tunnel.enterApplication());
    // The call fails without sending the chip anything.
    EXPECT_TRUE(sim.writes().empty());
}

} // namespace
} // namespace zarorv::Bootloader::test

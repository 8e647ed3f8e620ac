/*
 * Flashes sectored images through SALKCommunication into a simulated bootloader and compares its
 * command log, stored sectors and raw writes with what is expected. The fixture installs generated
 * keys and a manual clock, and its helpers build the simulated device and the image repository. A
 * conversation opens with an optional unlock (0x13) and an information request (0x12), then
 * flashes with a start (0x20), sectors (0x14) and an end (0x16). Tests that involve a timeout hand
 * the call and a list of waits to stepping(), which moves the manual clock through them.
 */
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/bootloader/salk_sim.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/bootloader/salk_communication.hpp"
#include "zarorv/device/device_type.hpp"
#include "zarorv/models/orvix/orvix_toven2.hpp"

#include <algorithm>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::devsim::bootloader_device;
using zar::devsim::bootloader_memory;
using zar::test_support::generated_keys;
using zar::test_support::manual_clock;
using Bytes = std::vector<uint8_t>;
using Commands = std::vector<uint8_t>;

constexpr uint8_t salkChipId = 0x3F;

// The image name must match the entry that repoOf() fills, since flash() looks the image up in the
// repository by it.
ChipInfo salkChip(uint8_t id = salkChipId)
{
    ChipInfo chip;
    chip.id = id;
    chip.name = "Main chip";
    chip.imageName = "main.ief";
    return chip;
}

// Fills with zeros, as the stored sectors are expected to be filled. A `bytes` longer than `size`
// would be cut, so callers pass at most the sector size.
Bytes padded(Bytes bytes, size_t size)
{
    bytes.resize(size, 0x00);
    return bytes;
}

class SALKChip : public testing::Test {
protected:
    // Both are process-wide settings, so they are installed before a conversation exists and
    // cleared in TearDown; otherwise the keys or the stopped clock would leak into later tests.
    void SetUp() override
    {
        setKeyStore(keys.store());
        setBootloaderClock(clock);
    }
    void TearDown() override
    {
        setKeyStore(nullptr);
        setBootloaderClock(nullptr);
    }

    // A test device of `type` and `productId` whose open link reaches the simulated bootloader.
    SALKSim simulated(const SALKSim::Adjust& adjust = {}, uint32_t type = otherType, uint8_t productId = product)
    {
        SALKSim sim;
        // `adjust` changes the bootloader's memory before the simulator is built, which is how a
        // test scripts faults, chip sizes or revisions.
        sim.bootloader = std::make_shared<bootloader_device>(SALKSim::memoryFor(keys, productId, {salkChipId}, adjust));
        auto profile = zar::test_support::sample_profile();
        profile.type = type;
        profile.bootloader = sim.bootloader;
        auto device = zar::test_support::test_device::make(std::move(profile));
        device->product_id = productId;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(device->com->open());
        sim.device = device;
        return sim;
    }

    zar::test_support::image_repo repoOf(std::vector<zar::test_support::ief_sector> sectors,
                                         uint8_t productId = product)
    {
        zar::test_support::image_repo repo;
        repo.images["main.ief"] =
            zar::test_support::build_ief({.product = productId, .chip = salkChipId, .sectors = std::move(sectors)});
        repo.release = {4, 3, 2, 1};
        return repo;
    }

    const generated_keys keys = generated_keys::draw();
    const std::shared_ptr<manual_clock> clock = std::make_shared<manual_clock>();
};

TEST_F(SALKChip, FlashesTheImageTheBootloaderThenHoldsOnBothParities)
{
    // The gap between targets 1 and 7 shows that sectors are stored by target and not by position,
    // and the 100-byte sector shows the zero padding up to 2048.
    const auto repo = repoOf({{0, pattern(2048, 1)}, {1, pattern(2048, 2)}, {7, pattern(100, 3)}});
    const std::map<uint32_t, Bytes> expected{
        {0, pattern(2048, 1)}, {1, pattern(2048, 2)}, {7, padded(pattern(100, 3), 2048)}};
    // Runs all eight combinations of device type, authentication and encryption, each on a new
    // simulator so that no command log or sector carries over.
    for (const uint32_t type : {otherType, uint32_t{DeviceType::OrvixTOVEN2}}) {
        for (const bool authenticate : {false, true}) {
            for (const bool encrypt : {false, true}) {
                const auto sim = simulated(
                    [&](bootloader_memory& memory) {
                        // The chip has to expect encryption exactly when the host applies it; the
                        // stored sectors are then the same clear bytes in both modes.
                        if (encrypt)
                            memory.encrypting_chips.insert(salkChipId);
                    },
                    type);
                SALKCommunication salk(sim.device.get(), salkChip(), authenticate, encrypt);
                ASSERT_TRUE(salk.open()) << type << authenticate << encrypt;
                EXPECT_TRUE(salk.flash(repo, {})) << type << authenticate << encrypt;
                EXPECT_TRUE(salk.close());
                const auto chip = sim.chip(salkChipId);
                EXPECT_EQ(chip.sectors, expected) << type << authenticate << encrypt;
                EXPECT_TRUE(chip.ended);
                EXPECT_EQ(chip.malformed, 0u);
                // Authentication adds two commands: the unlock 0x13 in front, and 0x27, which
                // announces the package version, just before the start. The three 0x14 stand for
                // the three sectors.
                const Commands sent = authenticate ? Commands{0x13, 0x12, 0x27, 0x20, 0x14, 0x14, 0x14, 0x16}
                                                   : Commands{0x12, 0x20, 0x14, 0x14, 0x14, 0x16};
                EXPECT_EQ(chip.commands, sent) << type << authenticate << encrypt;
                EXPECT_EQ(chip.package_version, authenticate ? std::optional(repo.release) : std::nullopt);
                // An unlock leaves one nonce with the bootloader; without authentication there
                // must be none.
                EXPECT_EQ(sim.bootloader->snapshot().nonces.size(), authenticate ? 1u : 0u);
                ASSERT_TRUE(sim.device->hardwareRevision);
                // The revision is expected on the device object after the conversation, because
                // opening it fills in what the information answer reported.
                EXPECT_EQ(sim.device->hardwareRevision->major, 4);
                EXPECT_EQ(sim.device->hardwareRevision->minor, 3);
            }
        }
    }
}

TEST_F(SALKChip, ReportsEachSectorBeforeSendingItAndTwiceAtTheEnd)
{
    const auto sim = simulated();
    const auto repo = repoOf({{0, pattern(16, 1)}, {1, pattern(16, 2)}, {2, pattern(16, 3)}, {3, pattern(16, 4)}});
    SALKCommunication salk(sim.device.get(), salkChip(), false, false);
    ASSERT_TRUE(salk.open());
    std::vector<std::optional<double>> fractions;
    std::vector<std::string> texts;
    EXPECT_TRUE(salk.flash(repo, [&](Device::OpenStatusType type, const std::string& text, std::optional<double> f) {
        EXPECT_EQ(type, Device::OpenStatusType::Progress);
        texts.push_back(text);
        fractions.push_back(f);
        return Device::OpenDirective::Proceed;
    }));
    // The first report has no fraction, since nothing can be measured during preparation. With
    // four sectors, the one at index i is preceded by i / 4, giving 0.0 to 0.75; the last sector
    // and the end of the flash then each report 1.0.
    EXPECT_EQ(fractions, (std::vector<std::optional<double>>{std::nullopt, 0.0, 0.25, 0.5, 0.75, 1.0, 1.0}));
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(texts.front().starts_with("Preparing to update Main chip"));
}

TEST_F(SALKChip, AnImageWithoutSectorsGoesStraightFromStartToEnd)
{
    const auto sim = simulated();
    SALKCommunication salk(sim.device.get(), salkChip(), false, false);
    ASSERT_TRUE(salk.open());
    // A byte too few for a sector header follows the configuration block.
    zar::test_support::image_repo repo;
    // The single trailing byte must be taken as the end of the image, not as a damaged sector, so
    // the flash succeeds with no 0x14 between 0x20 and 0x16.
    repo.images["main.ief"] =
        zar::test_support::build_ief({.product = product, .chip = salkChipId, .trailing = {0x00}});
    EXPECT_TRUE(salk.flash(repo, {}));
    EXPECT_EQ(sim.chip(salkChipId).commands, (Commands{0x12, 0x20, 0x16}));
}

TEST_F(SALKChip, PadsEverySectorToTheSizeTheBootloaderReports)
{
    // Lowers the size from the 2048 other tests see to 1024, so a host with a fixed size would
    // fail here.
    const auto sim = simulated([](bootloader_memory& memory) { memory.salk_chips[salkChipId].max_sector_size = 1024; });
    SALKCommunication salk(sim.device.get(), salkChip(), false, false);
    ASSERT_TRUE(salk.open());
    EXPECT_EQ(salk.getMaxSectorSize(), 1024u);
    // One sector is 24 bytes short of the reported size and one fills it exactly, so the padding
    // is tested both where it is needed and where it must add nothing.
    EXPECT_TRUE(salk.flash(repoOf({{0, pattern(1000, 1)}, {1, pattern(1024, 2)}}), {}));
    const auto sectors = sim.chip(salkChipId).sectors;
    ASSERT_EQ(sectors.size(), 2u);
    EXPECT_EQ(sectors.at(0), padded(pattern(1000, 1), 1024));
    EXPECT_EQ(sectors.at(1), pattern(1024, 2));
}

TEST_F(SALKChip, RefusesAnImageThatCannotGoThroughWholeBeforeStarting)
{
    // `imageProduct` defaults to the device's product, so just the case about a foreign image has
    // to set it.
    struct Case {
        const char* name;
        std::vector<zar::test_support::ief_sector> sectors;
        uint16_t maxSectorSize;
        bool encrypt;
        uint8_t imageProduct = product;
    };
    // The first case puts a good sector ahead of one that is a byte too long, so checking sector
    // by sector while sending would be caught. In the third, 0xFFF8 bytes of data and the
    // eight-byte plain header make 65536, one more than 16 bits can express.
    const Case cases[] = {
        {"a sector over the maximum, after one that fits", {{0, pattern(16, 1)}, {1, pattern(2049, 2)}}, 2048, false},
        {"padded sectors that are no whole number of blocks", {{0, pattern(16, 1)}}, 1020, true},
        {"sectors too large for a frame", {{0, pattern(16, 1)}}, 0xFFF8, false},
        {"an image for another product", {{0, pattern(16, 1)}}, 2048, false, product + 1},
    };
    for (const auto& c : cases) {
        const auto sim = simulated([&](bootloader_memory& memory) {
            memory.salk_chips[salkChipId].max_sector_size = c.maxSectorSize;
            if (c.encrypt)
                memory.encrypting_chips.insert(salkChipId);
        });
        SALKCommunication salk(sim.device.get(), salkChip(), true, c.encrypt);
        ASSERT_TRUE(salk.open()) << c.name;
        EXPECT_FALSE(salk.flash(repoOf(c.sectors, c.imageProduct), {})) << c.name;
        // The log stops after the unlock and the information request. Without a 0x20 the chip has
        // not been told to start, so its present content is left alone.
        EXPECT_EQ(sim.chip(salkChipId).commands, (Commands{0x13, 0x12})) << c.name;
    }
}

TEST_F(SALKChip, MarksTargetsWithBit31InThePlainHeaderOnly)
{
    // Bit 31 is set and the low bits are 5, so the marker and the target number can be told apart
    // in the header bytes.
    const uint32_t target = 0x80000005;
    for (const bool encrypt : {false, true}) {
        const auto sim = simulated([&](bootloader_memory& memory) {
            if (encrypt)
                memory.encrypting_chips.insert(salkChipId);
        });
        SALKCommunication salk(sim.device.get(), salkChip(), false, encrypt);
        ASSERT_TRUE(salk.open());
        EXPECT_TRUE(salk.flash(repoOf({{target, pattern(16, 9)}}), {})) << encrypt;
        const auto writes = sim.writes();
        // Searches the raw writes for the sector request: the command sits at index 5 of a write,
        // and the header begins at index 6. The size test comes first so that shorter writes are
        // not read past their end.
        const auto sector =
            std::find_if(writes.begin(), writes.end(), [](const Bytes& w) { return w.size() > 6 && w[5] == 0x14; });
        ASSERT_NE(sector, writes.end());
        // The plain header has eight bytes, with 01 in front for a marked target and the target
        // itself in the last four, low byte first. The encrypted header has seven and no such
        // marker, although the target keeps its bit 31.
        const Bytes header = encrypt ? Bytes{0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x80}
                                     : Bytes{0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x80};
        EXPECT_EQ(Bytes(sector->begin() + 6, sector->begin() + 6 + long(header.size())), header) << encrypt;
        const Bytes data(sector->begin() + 6 + long(header.size()), sector->begin() + 6 + long(header.size()) + 16);
        // The 16 bytes after the header are readable just in the plain case. The stored sector
        // below is the same for both and is filed under the full target, bit 31 included.
        EXPECT_EQ(data == pattern(16, 9), !encrypt);
        EXPECT_EQ(sim.chip(salkChipId).sectors.at(target), padded(pattern(16, 9), 2048)) << encrypt;
    }
}

TEST_F(SALKChip, AnnouncesTheVersionToATOVEN2OnlyFromHardwareRevision43)
{
    // Revisions 4.2 and 4.3 lie on either side of the limit, so an off-by-one in the comparison
    // fails one of the two rounds.
    for (const uint8_t minor : {2, 3}) {
        SALKSim sim;
        sim.bootloader = std::make_shared<bootloader_device>(
            SALKSim::memoryFor(keys, 0x12, {salkChipId}, [&](bootloader_memory& memory) {
                memory.salk_chips[salkChipId].hardware_revision = {4, minor};
            }));
        // Uses the real model class in place of the generic test device, with the product 0x12
        // given both to the bootloader's memory and to the image so that the product check passes.
        sim.device = zar::test_support::simulatedModel<OrvixTOVEN2>("X60001", [&](zar::devsim::device_profile& p) {
            p.bootloader = sim.bootloader;
            p.type = DeviceType::OrvixTOVEN2;
        });
        ASSERT_EQ(sim.device->data.type, DeviceType::OrvixTOVEN2);
        ASSERT_TRUE(sim.device->com->open());
        SALKCommunication salk(sim.device.get(), salkChip(), true, false);
        ASSERT_TRUE(salk.open());
        EXPECT_TRUE(salk.flash(repoOf({{0, pattern(16, 1)}}, 0x12), {}));
        // The unlock happens in both rounds, so authentication alone does not decide on 0x27; the
        // minor revision has to be 3 as well.
        const Commands sent =
            minor == 3 ? Commands{0x13, 0x12, 0x27, 0x20, 0x14, 0x16} : Commands{0x13, 0x12, 0x20, 0x14, 0x16};
        const auto chip = sim.chip(salkChipId);
        EXPECT_EQ(chip.commands, sent) << int(minor);
        EXPECT_EQ(chip.malformed, 0u);
    }
}

TEST_F(SALKChip, ResynchronisesABootloaderThatMissedTheFirstUnlockOnce)
{
    const auto sim = simulated([](bootloader_memory& memory) { memory.salk.ignore_first_unlock = true; });
    SALKCommunication salk(sim.device.get(), salkChip(), true, false);
    // The steps follow the recovery: 1000 ms run out while the first unlock goes unanswered, then
    // a 100 ms pause passes before the second one is sent.
    EXPECT_TRUE(stepping(*clock, {1000ms, 100ms}, [&] { return salk.open(); }));
    EXPECT_EQ(sim.chip(salkChipId).commands, (Commands{0x13, 0x13, 0x12}));
    const auto writes = sim.writes();
    // The four writes are the first unlock, 4096 bytes of 0x55, the second unlock and the
    // information request. The filler does not show up in the command log, which therefore has
    // three entries.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[1], Bytes(4096, 0x55));
    EXPECT_EQ(writes[0][5], 0x13);
    EXPECT_EQ(writes[2][5], 0x13);
    // The bootloader recovered the nonce of the second unlock.
    EXPECT_EQ(sim.bootloader->snapshot().nonces.size(), 1u);
}

TEST_F(SALKChip, SendsTheChipBackToItsApplicationWhenTheBootloaderCannotBeEntered)
{
    // `steps` lists the waits to move the clock through, in order, and `line` is the complete
    // debug output, so an additional message fails the case too.
    struct Case {
        const char* name;
        SALKSim::Adjust adjust;
        std::vector<std::chrono::milliseconds> steps;
        std::string line;
        Commands commands;
        uint8_t productId = product;
    };
    // Once an unlock has gone out, a failure must end with 0x21, even when the chip never accepted
    // the unlock. An unanswered unlock costs 1000 ms, whereas a refused one goes straight to the
    // 100 ms pause; both are tried twice. Wrong or short unlock answers are not retried. Product
    // 13 has no model key, so nothing is sent at all.
    const Case cases[] = {
        {"information refused",
         [](bootloader_memory& memory) { memory.salk.refuse = 0x12; },
         {},
         "Failed to enter bootloader (code 1)\n",
         {0x13, 0x12, 0x21}},
        {"another serial number",
         [](bootloader_memory& memory) { memory.salk_chips[salkChipId].serial = 12345; },
         {},
         "Failed to enter bootloader (code 2)\n",
         {0x13, 0x12, 0x21}},
        {"both unlocks unanswered",
         [](bootloader_memory& memory) { memory.salk.stall = 0x13; },
         {1000ms, 100ms, 1000ms},
         "Failed to enter bootloader (code 3)\n",
         {0x13, 0x13, 0x21}},
        {"both unlocks refused",
         [](bootloader_memory& memory) { memory.salk.refuse = 0x13; },
         {100ms},
         "Failed to enter bootloader (code 3)\n",
         {0x13, 0x13, 0x21}},
        {"a short unlock answer",
         [](bootloader_memory& memory) { memory.salk.unlock_answer_size = 8; },
         {},
         "Failed to enter bootloader (code 4)\n",
         {0x13, 0x21}},
        {"a wrong nonce",
         [](bootloader_memory& memory) { memory.faults.wrong_nonce = true; },
         {},
         "Failed to enter bootloader (code 5)\n",
         {0x13, 0x21}},
        {"a short information answer",
         [](bootloader_memory& memory) { memory.salk.info_size = 23; },
         {},
         "Failed to enter bootloader (code 7)\n",
         {0x13, 0x12, 0x21}},
        {"no model key", {}, {}, "Failed to get model key (not implemented)\n", {}, 13},
    };
    for (const auto& c : cases) {
        const auto sim = simulated(c.adjust, otherType, c.productId);
        SALKCommunication salk(sim.device.get(), salkChip(), true, false);
        const auto printed =
            captureDebug([&] { EXPECT_FALSE(stepping(*clock, c.steps, [&] { return salk.open(); })); });
        EXPECT_EQ(printed, c.line) << c.name;
        const auto chip = sim.chip(salkChipId);
        EXPECT_EQ(chip.commands, c.commands) << c.name;
        // One application start is expected wherever commands were sent, and none in the case
        // without a key, where the chip was never addressed.
        EXPECT_EQ(chip.application_starts, c.commands.empty() ? 0u : 1u) << c.name;
        EXPECT_FALSE(sim.device->com->readsArePaused()) << c.name;
    }
}

TEST_F(SALKChip, AFailureMidImageLeavesTheDeviceAnsweringItsNormalLink)
{
    struct Case {
        const char* name;
        SALKSim::Adjust adjust;
        std::vector<std::chrono::milliseconds> steps;
        // Sectors the bootloader has seen before the wait to step through.
        size_t sectorsSeen = 0;
    };
    // The `from` fields count from zero, so 1 lets the first sector through and strikes the
    // second. The unanswered start has a far longer wait of 45000 ms than the 1000 ms of a sector.
    const Case cases[] = {
        {"a sector refused",
         [](bootloader_memory& memory) {
             memory.salk.refuse = 0x14;
             memory.salk.refuse_from = 1;
         },
         {}},
        {"a sector unanswered",
         [](bootloader_memory& memory) {
             memory.salk.stall = 0x14;
             memory.salk.stall_from = 1;
         },
         {1000ms},
         2},
        {"the start unanswered", [](bootloader_memory& memory) { memory.salk.stall = 0x20; }, {45000ms}},
    };
    const auto repo = repoOf({{0, pattern(64, 1)}, {1, pattern(64, 2)}, {2, pattern(64, 3)}});
    for (const auto& c : cases) {
        const auto sim = simulated(c.adjust);
        {
            SALKCommunication salk(sim.device.get(), salkChip(), false, false);
            ASSERT_TRUE(salk.open());
            // The last argument holds the clock back until the bootloader has seen `sectorsSeen`
            // sectors, so the step falls on the wait for the second sector and not on that for the
            // first. With zero the condition is met from the beginning.
            EXPECT_FALSE(stepping(
                *clock, c.steps, [&] { return salk.flash(repo, {}); },
                [&] { return sim.chip(salkChipId).count(0x14) >= c.sectorsSeen; }))
                << c.name;
            // A failed flash() does not resume reading by itself. That is left to the destructor
            // at the end of this block, after which the normal link must answer again.
            EXPECT_TRUE(sim.device->com->readsArePaused());
        }
        EXPECT_FALSE(sim.device->com->readsArePaused()) << c.name;
        EXPECT_TRUE(sim.answersNormally()) << c.name;
    }
}

TEST_F(SALKChip, AssemblesAnswersTheBootloaderSplitsOverDeliveries)
{
    // Split delivery affects every answer of the conversation, so authenticating here covers the
    // unlock and information answers as well as those to the start, the sector and the end.
    const auto sim = simulated([](bootloader_memory& memory) { memory.salk.split_answers = true; });
    SALKCommunication salk(sim.device.get(), salkChip(), true, false);
    ASSERT_TRUE(salk.open());
    EXPECT_TRUE(salk.flash(repoOf({{0, pattern(64, 1)}}), {}));
    EXPECT_EQ(sim.chip(salkChipId).sectors.at(0), padded(pattern(64, 1), 2048));
}

TEST_F(SALKChip, EnterApplicationIsOneAnsweredRequest)
{
    const auto sim = simulated();
    SALKCommunication salk(sim.device.get(), salkChip(), false, false);
    ASSERT_TRUE(salk.open());
    // The request is answered, so the restart can be checked straight after the call, with no
    // polling. The count of one also shows that the request is not repeated.
    EXPECT_TRUE(salk.enterApplication());
    EXPECT_EQ(sim.chip(salkChipId).application_starts, 1u);
    EXPECT_EQ(sim.bootloader->snapshot().mode, zar::devsim::device_mode::application);
}

} // namespace
} // namespace zarorv::Bootloader::test

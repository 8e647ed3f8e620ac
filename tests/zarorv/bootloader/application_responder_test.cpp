/*
 * Runs the application-chip updater against a simulated bootloader device linked in process, and
 * judges it by the memory the simulated chip ends up with. Each test adjusts the simulator's
 * memory and faults before the device is opened, runs an Application call, then reads a snapshot
 * back. The fixture installs freshly drawn keys in the key store and the simulator receives the
 * same keys, so both ends agree. Where a wait has to run out, a manual clock is set first, the
 * call runs on a second thread and the test thread steps the time.
 */
#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/bootloader_test_values.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace zarorv::Bootloader::test {
namespace {

using namespace std::chrono_literals;
using zar::devsim::bootloader_device;
using zar::devsim::bootloader_memory;
using zar::devsim::update_code;
using zar::devsim::update_fault;
using zar::test_support::eventually;
using zar::test_support::generated_keys;
using zar::test_support::manual_clock;
using zar::test_support::test_device;
using Bytes = std::vector<uint8_t>;

// The same id goes into the ChipInfo, the built images and the lookup in the snapshot, and all
// three have to agree.
constexpr uint8_t responderChipId = 0x52;

// The image name has to equal the key under which the tests store their image in the repo, and the
// chip name shows up in the printed lines they compare.
ChipInfo responderChip()
{
    ChipInfo chip;
    chip.id = responderChipId;
    chip.name = "Main chip";
    chip.imageName = "main.ief";
    return chip;
}

// A test device linked in process to a simulated device whose bootloader holds the test's keys.
class SimulatedBootloader {
public:
    // `adjust` runs after the keys are filled in and before the memory is moved into the
    // bootloader, so it can override the keys, and its faults are in place before the link opens.
    SimulatedBootloader(const generated_keys& keys, const std::function<void(bootloader_memory&)>& adjust)
    {
        bootloader_memory memory;
        memory.keys.model_key = keys.model_keys.at(product);
        memory.keys.data_words = keys.data_key_words;
        adjust(memory);
        bootloader = std::make_shared<bootloader_device>(std::move(memory));
        auto profile = zar::test_support::sample_profile();
        profile.bootloader = bootloader;
        device = test_device::make(std::move(profile));
        device->product_id = product;
        EXPECT_TRUE(device->com->open());
    }
    // Closes the link while the device and its bootloader still exist, since members are destroyed
    // only after this body.
    ~SimulatedBootloader() { device->com->close(); }

    // The update requests of this code the device received.
    size_t requestsOf(update_code code) const
    {
        size_t count = 0;
        for (const auto& command : device->driver().commands()) {
            // A request counts if it is command 0xF0 with at least 18 argument bytes, 0x1B as the
            // first and the update code at index 8. The size test stands before the indexing so
            // that a shorter command is never read past its end. The whole condition adds 0 or 1.
            count += command.command == 0xF0 && command.arguments.size() >= 4 + 14 && command.arguments[0] == 0x1B &&
                     command.arguments[4 + 4] == uint8_t(code);
        }
        return count;
    }
    // Returns a copy of the chip's state at the moment of the call, so take it after the flash
    // whose effect is checked.
    zar::devsim::chip_memory chip() const { return bootloader->snapshot().chips[responderChipId]; }

    // The device's profile holds the same pointer, which is why a snapshot taken here shows what
    // the device's commands did.
    std::shared_ptr<bootloader_device> bootloader;
    std::shared_ptr<test_device> device;
};

// Which wait a test steps through: the link waits for a first answer in short slices.
enum class Wait { none, firstAnswer, whole };

// Teardown clears the clock as well as the key store, so a test that sets a manual clock needs no
// cleanup of its own, even when an assertion ends it early.
class ApplicationAgainstResponder : public testing::Test {
protected:
    void SetUp() override { setKeyStore(keys.store()); }
    void TearDown() override
    {
        setKeyStore(nullptr);
        setBootloaderClock(nullptr);
    }

    // Drawn anew for each test, because gtest constructs a fixture object per test; the simulators
    // within one test share them.
    const generated_keys keys = generated_keys::draw();
};

TEST_F(ApplicationAgainstResponder, FlashesAnImageTheChipThenHoldsByteForByte)
{
    const auto sectors = std::vector{pattern(4096, 1), pattern(4096, 2), pattern(4096, 3)};
    zar::test_support::image_repo repo;
    repo.images["main.ief"] = zar::test_support::build_ief(
        {.product = product, .chip = responderChipId, .sectors = {{0, sectors[0]}, {1, sectors[1]}, {5, sectors[2]}}});
    repo.release = {4, 3, 2, 1};
    // Sector numbers times the first sector's 4096 bytes give the offsets 0, 4096 and 20480. The
    // first two sectors reach up to 8192, the resize fills the gap from there to 20480 with 0xFF,
    // and sector 5 ends the image at 24576 bytes.
    Bytes expected = sectors[0];
    expected.insert(expected.end(), sectors[1].begin(), sectors[1].end());
    expected.resize(20480, 0xFF);
    expected.insert(expected.end(), sectors[2].begin(), sectors[2].end());

    for (const bool authenticate : {false, true}) {
        for (const bool encrypt : {false, true}) {
            // The simulated chip has to expect enciphered sectors exactly when the Application
            // sends them, as the image is compared with the same plain bytes in all four runs.
            SimulatedBootloader sim(keys, [&](bootloader_memory& memory) {
                if (encrypt)
                    memory.encrypting_chips.insert(responderChipId);
            });
            Application application(sim.device.get(), responderChip(), authenticate, encrypt);
            EXPECT_TRUE(application.flash(repo, {})) << authenticate << encrypt;
            const auto chip = sim.chip();
            EXPECT_EQ(chip.image, expected) << authenticate << encrypt;
            EXPECT_TRUE(chip.validated);
            // Only an authenticated flash leaves the release version on the chip, and it costs
            // exactly one challenge.
            EXPECT_EQ(chip.package_version, authenticate ? std::optional(repo.release) : std::nullopt);
            EXPECT_EQ(sim.bootloader->snapshot().nonces.size(), authenticate ? 1u : 0u);
        }
    }
}

TEST_F(ApplicationAgainstResponder, ARefusedWriteEndsTheFlashWithTheEarlierSectorsWritten)
{
    // Writes are numbered from 0, so 1 refuses the second of three. The write count of 2 below
    // includes the refused one, while the image holds just the first 1024 bytes.
    SimulatedBootloader sim(keys, [](bootloader_memory& memory) { memory.faults.reject_write = 1; });
    zar::test_support::image_repo repo;
    repo.images["main.ief"] = zar::test_support::build_ief(
        {.product = product,
         .chip = responderChipId,
         .sectors = {{0, pattern(1024, 1)}, {1, pattern(1024, 2)}, {2, pattern(1024, 3)}}});
    Application application(sim.device.get(), responderChip(), false, false);
    const auto printed = captureDebug([&] { EXPECT_FALSE(application.flash(repo, {})); });
    EXPECT_EQ(printed, "Update step 0 for Main chip refused with code -1\n");
    const auto chip = sim.chip();
    EXPECT_EQ(chip.writes, 2u);
    EXPECT_EQ(chip.image, pattern(1024, 1));
    EXPECT_FALSE(chip.validated);
}

TEST_F(ApplicationAgainstResponder, FollowsEachStepToItsEnd)
{
    struct Case {
        const char* name;
        std::function<void(bootloader_memory&)> adjust;
        bool validate; // else a start, through the contiguous form
        // The wait to step through once it has begun, if any.
        Wait wait;
        std::chrono::milliseconds step;
        bool result;
        // Looked up with find, so an empty string matches whatever was printed.
        std::string line; // among those printed
        // No value leaves the number of progress requests unchecked; 0 demands that the step ended
        // without one.
        std::optional<size_t> polls = std::nullopt;
        // Of the preparing line, each once.
        std::vector<double> fractions = {};
    };
    // Builds an `adjust` function for one fault tied to one update code. It captures by copy
    // because it outlives the parameters of this call.
    const auto fault = [](update_fault fault, update_code only) {
        return [=](bootloader_memory& memory) {
            memory.faults.fault = fault;
            memory.faults.only = only;
            memory.faults.failure_code = -7;
        };
    };
    // With 3 start polls for the 300 bytes sent below, the preparing fraction rises in thirds:
    // 100/300, 200/300, 1.0. A validation that gets no answer or stalls is given up after 45000
    // ms, a start without a usable progress answer after 5000 ms. The validation cases expect 0
    // polls, as that step is not followed by progress requests.
    const Case cases[] = {
        {"ok at once", [](bootloader_memory& memory) { memory.script.start_polls = 0; }, false, Wait::none, 0ms, true,
         "", 0},
        {"pending then rising progress",
         [](bootloader_memory& memory) { memory.script.start_polls = 3; },
         false,
         Wait::none,
         0ms,
         true,
         "",
         std::nullopt,
         {100.0 / 300, 200.0 / 300, 1.0}},
        {"pending validation", [](bootloader_memory&) {}, true, Wait::none, 0ms, true, "", 0},
        {"silence", fault(update_fault::silence, update_code::validate_component), true, Wait::firstAnswer, 45000ms,
         false, "No response from the device\n", 0},
        {"another command", fault(update_fault::wrong_command, update_code::start), false, Wait::none, 0ms, false,
         "Unexpected command response\n"},
        {"neither ok nor pending", fault(update_fault::bad_code, update_code::start), false, Wait::none, 0ms, false,
         "Update step 1 for Main chip refused with code -7\n"},
        {"progress header of the wrong length", fault(update_fault::wrong_progress_length, update_code::start), false,
         Wait::whole, 5000ms, false, "No progress response from device\n"},
        {"progress header cut short", fault(update_fault::short_payload, update_code::start), false, Wait::whole,
         5000ms, false, "No progress response from device\n"},
        {"stalled validation", fault(update_fault::stall, update_code::validate_component), true, Wait::whole, 45000ms,
         false, "", 0},
    };
    for (const auto& c : cases) {
        // Each case gets a new clock, set before its step begins, so no deadline left from an
        // earlier case can satisfy the waits below.
        const auto clock = std::make_shared<manual_clock>();
        setBootloaderClock(clock);
        SimulatedBootloader sim(keys, c.adjust);
        Application application(sim.device.get(), responderChip(), false, false);
        std::vector<double> fractions;
        const Device::OpenHandler handler = [&](Device::OpenStatusType, const std::string& text,
                                                std::optional<double> fraction) {
            if (fraction && text.starts_with("Preparing"))
                fractions.push_back(*fraction);
            return Device::OpenDirective::Proceed;
        };
        const auto printed = captureDebug([&] {
            // The step blocks on the manual clock, which moves only when this thread advances it,
            // so it needs a thread of its own.
            auto step = std::async(std::launch::async, [&] {
                if (c.validate)
                    return application.validateComponent();
                auto data = pattern(300, 0);
                return application.sendSoftware(data, handler);
            });
            if (c.wait != Wait::none) {
                // The clock may only be advanced once the step is waiting, or the deadline would
                // be counted from the later time. For a first answer it is enough that some
                // deadline exists, because the slices are shorter than `c.step`; otherwise a wait
                // of exactly that length must be pending.
                ASSERT_TRUE(eventually([&] {
                    return c.wait == Wait::firstAnswer ? !clock->deadlines().empty() : clock->waits_for(c.step);
                })) << c.name;
                clock->advance(c.step);
            }
            EXPECT_EQ(step.get(), c.result) << c.name;
        });
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
        if (c.polls) {
            EXPECT_EQ(sim.requestsOf(update_code::progress), *c.polls) << c.name;
        }
        // A last poll may cross the final ok and repeat the last value.
        fractions.erase(std::unique(fractions.begin(), fractions.end()), fractions.end());
        EXPECT_EQ(fractions, c.fractions) << c.name;
    }
}

TEST_F(ApplicationAgainstResponder, PassesOnlyAChallengeAnswerOfNineBytesWithTheNonce)
{
    struct Case {
        size_t answerSize;
        bool wrongNonce;
        bool accepted;
    };
    const Case cases[] = {{8, false, false}, {9, false, true}, {10, false, false}, {9, true, false}};
    for (const auto& c : cases) {
        SimulatedBootloader sim(keys, [&](bootloader_memory& memory) {
            memory.faults.challenge_answer_size = c.answerSize;
            memory.faults.wrong_nonce = c.wrongNonce;
        });
        Application application(sim.device.get(), responderChip(), true, false);
        EXPECT_EQ(application.authenticate(), c.accepted) << c.answerSize << c.wrongNonce;
        // The nonce count is 1 for refused answers too: a bad answer does not lead to a second
        // challenge.
        EXPECT_EQ(sim.bootloader->snapshot().nonces.size(), 1u);
    }
}

} // namespace
} // namespace zarorv::Bootloader::test

/*
 * Tests what the bootloader extension of a device answers when the device opens or fails to open,
 * how it is found by name, and who owns its repository. The later tests go through callExtension,
 * which opens a pipeline device, gives the extension a runner that only records, and collects the
 * questions asked, the runs started and the final result. Those outcomes are compared with rows
 * that combine flags, available images and the handler's answer. No image is written here, so a
 * recorded run stands for a flash.
 */
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/flash_run_support.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using zar::test_support::test_device;

// A test device of a model that can be flashed.
class FlashableTestDevice : public test_device {
public:
    using test_device::test_device;
    // A pipeline that is not empty is what makes hasPipeline true for this model, while the plain
    // test device answers false.
    BootloaderPipeline getBootloader() override
    {
        BootloaderPipeline pipeline;
        pipeline.add<EnterBootloaderPhase>().add<FlashPhase>(0x52, 5).add<ReconnectPhase>();
        return pipeline;
    }
};

// A repository that tells when it is destroyed.
class WatchedRepo : public Bootloader::FWRepo {
public:
    // The flag is kept by reference, so it has to outlive the repository. The ownership test
    // declares its flags outside the block that holds the extension.
    explicit WatchedRepo(bool& destroyed) : destroyed(destroyed) {}
    ~WatchedRepo() override { destroyed = true; }
    // Lookups find nothing, because only the moment of destruction matters for this repository.
    bool getFile(const std::string&, std::vector<uint8_t>&) override { return false; }
    std::optional<DeviceAppVersion> getVersion(const std::string&) override { return std::nullopt; }
    const uint8_t* version() override { return nullptr; }

private:
    bool& destroyed;
};

TEST(BootloaderExtension, IsFoundByItsName)
{
    const auto device = test_device::make(zar::test_support::sample_profile());
    device->addExtension(std::make_shared<Bootloader::Extension>(*device));
    const auto found = device->getExtension("Bootloader");
    // Asserted rather than expected, since the next lines dereference the result.
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->getName(), "Bootloader");
    EXPECT_FALSE(found->providesFirmwareUpdate());
    // The lookup is case-sensitive: the same name with a small b finds nothing.
    EXPECT_FALSE(device->getExtension("bootloader"));
}

TEST(BootloaderExtension, WithoutARepositoryAFailureCountsAsHandledOnlyForAModelWithoutPipeline)
{
    const auto plain = test_device::make(zar::test_support::sample_profile());
    const auto flashable =
        std::make_shared<FlashableTestDevice>(zar::test_support::sample_profile(), HeartbeatTiming{});
    EXPECT_FALSE(Bootloader::hasPipeline(*plain));
    EXPECT_TRUE(Bootloader::hasPipeline(*flashable));

    // Without a repository the flags make no difference. Only handleOpenFailure tells the two
    // models apart: true for the plain one, false for the one that could have been flashed but has
    // no images. A normal open passes for both.
    for (const Device::OpenFlags flags : {0u, 1u, 2u, 3u}) {
        EXPECT_TRUE(Bootloader::Extension(*plain).handleOpenFailure(flags, {})) << flags;
        EXPECT_TRUE(Bootloader::Extension(*plain).onDeviceOpen(flags, {})) << flags;
        EXPECT_FALSE(Bootloader::Extension(*flashable).handleOpenFailure(flags, {})) << flags;
        EXPECT_TRUE(Bootloader::Extension(*flashable).onDeviceOpen(flags, {})) << flags;
    }
}

TEST(BootloaderExtension, OwnsTheRepositoryItIsGiven)
{
    const auto device = test_device::make(zar::test_support::sample_profile());
    bool firstGone = false;
    bool secondGone = false;
    {
        Bootloader::Extension extension(*device);
        extension.setRepo(std::make_unique<WatchedRepo>(firstGone));
        // The second repository replaces the first, which must be destroyed at once and not only
        // with the extension. The second then lives until the block ends.
        extension.setRepo(std::make_unique<WatchedRepo>(secondGone));
        EXPECT_TRUE(firstGone);
        EXPECT_FALSE(secondGone);
    }
    EXPECT_TRUE(secondGone);
}

// The images a repository holds for the pipeline device's chip 0x52, which runs 1.0.
enum class Images { none, current, newer };

// A repository whose images are one minor version ahead of the device.
class NewerRepo : public zar::test_support::image_repo {
public:
    // Answers 1.1 for an image it holds, against the 1.0 the simulated chip reports, and nothing
    // for a name it lacks. The image bytes stay those of imagesFor; only the reported version
    // differs.
    std::optional<DeviceAppVersion> getVersion(const std::string& name) override
    {
        return images.contains(name) ? std::optional(DeviceAppVersion{1, 1}) : std::nullopt;
    }
};

// The last two arguments the extension passes to its runner. The defaulted comparison lets whole
// vectors of runs be compared.
struct RunRequest {
    bool inBootloader;
    bool force;
    bool operator==(const RunRequest&) const = default;
};

// The defaults let a row name just what differs: {0, works, Images::newer} means a handler that
// proceeds and a run that succeeds.
struct ExtensionCall {
    Device::OpenFlags flags;
    bool openFails; // handleOpenFailure, else onDeviceOpen
    Images images;
    Device::OpenDirective answer = Device::OpenDirective::Proceed;
    bool runResult = true;
};

// Questions and runs are kept in order, but text holds only the latest message, because each
// handler call overwrites it.
struct ExtensionOutcome {
    std::vector<Device::OpenStatusType> asked;
    std::vector<RunRequest> runs;
    bool result = false;
    std::string text;
};

// Makes one call on a fresh device, so no state passes from one row to the next. The runner and
// the handler write into outcome by reference, which is why it is declared before the extension.
ExtensionOutcome callExtension(const ExtensionCall& call, bool withPipeline)
{
    auto device = std::make_shared<Bootloader::test::PipelineDevice>(Bootloader::test::PipelineDevice::profile());
    // Emptying the pipeline turns the same device into a model that cannot be flashed, so nothing
    // else differs between the two kinds of test.
    if (!withPipeline)
        device->pipeline = {};
    EXPECT_TRUE(device->com->open());
    ExtensionOutcome outcome;
    Bootloader::Extension extension(
        *device, [&](Device&, const Bootloader::FWRepo&, Device::OpenHandler, bool inBootloader, bool force) {
            outcome.runs.push_back({inBootloader, force});
            return call.runResult;
        });
    if (call.images != Images::none) {
        // Both kinds hold the same image for chip 0x52 and none for 0x5B. Through the virtual
        // getVersion the newer one claims 1.1, while the plain one leaves the device up to date.
        auto repo = call.images == Images::newer ? std::make_unique<NewerRepo>()
                                                 : std::make_unique<zar::test_support::image_repo>();
        repo->images = Bootloader::test::imagesFor({0x52}).images;
        extension.setRepo(std::move(repo));
    }
    const auto handler = [&](Device::OpenStatusType type, const std::string& text, std::optional<double>) {
        outcome.asked.push_back(type);
        outcome.text = text;
        return call.answer;
    };
    outcome.result =
        call.openFails ? extension.handleOpenFailure(call.flags, handler) : extension.onDeviceOpen(call.flags, handler);
    device->com->close();
    return outcome;
}

using OpenStatus = Device::OpenStatusType;
using Answer = Device::OpenDirective;
// Names for the openFails flag, so that the rows below read as words.
constexpr bool works = false;
constexpr bool fails = true;

TEST(BootloaderExtension, AModelWithoutPipelineIsNeverAskedNorFlashed)
{
    for (const Device::OpenFlags flags : {0u, 1u, 2u}) {
        for (const bool openFails : {works, fails}) {
            for (const auto images : {Images::none, Images::newer}) {
                const auto outcome = callExtension({flags, openFails, images}, false);
                EXPECT_TRUE(outcome.result) << flags << openFails;
                EXPECT_TRUE(outcome.asked.empty()) << flags << openFails;
                EXPECT_TRUE(outcome.runs.empty()) << flags << openFails;
            }
        }
    }
}

TEST(BootloaderExtension, OffersAsksAndFlashesAsTheFlagsSay)
{
    struct Case {
        ExtensionCall call;
        std::vector<OpenStatus> asked;
        std::vector<RunRequest> runs;
        bool result;
    };
    // On a working device flag 0 offers only a newer image, 1 offers nothing, and 2 offers even
    // the current image and forces the run. On a failing device 0 and 2 flash without asking,
    // while 1 asks first. Skipping the update still opens a working device but leaves a failing
    // one unopened, and a run that fails makes the result false in both.
    const Case cases[] = {
        // Opening a working device.
        {{0, works, Images::newer}, {OpenStatus::UpdateOffered}, {{false, false}}, true},
        {{0, works, Images::current}, {}, {}, true},
        {{0, works, Images::none}, {}, {}, true},
        {{1, works, Images::newer}, {}, {}, true},
        {{1, works, Images::none}, {}, {}, true},
        {{2, works, Images::current}, {OpenStatus::UpdateOffered}, {{false, true}}, true},
        {{2, works, Images::none}, {}, {}, true},
        {{0, works, Images::newer, Answer::Abandon}, {OpenStatus::UpdateOffered}, {}, false},
        {{0, works, Images::newer, Answer::SkipUpdate}, {OpenStatus::UpdateOffered}, {}, true},
        {{0, works, Images::newer, Answer::Proceed, false}, {OpenStatus::UpdateOffered}, {{false, false}}, false},
        // A device that cannot be talked to.
        {{0, fails, Images::current}, {}, {{true, true}}, true},
        {{0, fails, Images::none}, {}, {}, false},
        {{1, fails, Images::current}, {OpenStatus::UpdateQuestion}, {{true, true}}, true},
        {{1, fails, Images::none}, {}, {}, false},
        {{2, fails, Images::current}, {}, {{true, true}}, true},
        {{2, fails, Images::none}, {}, {}, false},
        {{1, fails, Images::current, Answer::Abandon}, {OpenStatus::UpdateQuestion}, {}, false},
        {{1, fails, Images::current, Answer::SkipUpdate}, {OpenStatus::UpdateQuestion}, {}, false},
        {{0, fails, Images::current, Answer::Proceed, false}, {}, {{true, true}}, false},
    };
    // Rows have no names, so the index identifies a failure: case 7 is the first one whose handler
    // abandons.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto outcome = callExtension(c.call, true);
        EXPECT_EQ(outcome.asked, c.asked) << "case " << i;
        EXPECT_EQ(outcome.runs, c.runs) << "case " << i;
        EXPECT_EQ(outcome.result, c.result) << "case " << i;
        if (!c.asked.empty() && c.asked.front() == OpenStatus::UpdateQuestion) {
            EXPECT_EQ(outcome.text, "A firmware update is required to use this device, continue?");
        }
        if (!c.asked.empty() && c.asked.front() == OpenStatus::UpdateOffered) {
            // Only the presence of this text is required of an offer, while the question above is
            // compared word for word.
            EXPECT_NE(outcome.text.find("TV1234"), std::string::npos);
        }
    }
}

} // namespace
} // namespace zarorv

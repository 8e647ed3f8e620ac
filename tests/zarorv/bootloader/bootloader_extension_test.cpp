#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using zar::test_support::test_device;

// A test device of a model that can be flashed.
class FlashableTestDevice : public test_device {
public:
    using test_device::test_device;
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
    explicit WatchedRepo(bool& destroyed) : destroyed(destroyed) {}
    ~WatchedRepo() override { destroyed = true; }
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
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->getName(), "Bootloader");
    EXPECT_FALSE(found->providesFirmwareUpdate());
    EXPECT_FALSE(device->getExtension("bootloader"));
}

TEST(BootloaderExtension, AFailureCountsAsHandledOnlyForAModelWithoutPipeline)
{
    const auto plain = test_device::make(zar::test_support::sample_profile());
    const auto flashable =
        std::make_shared<FlashableTestDevice>(zar::test_support::sample_profile(), HeartbeatTiming{});
    EXPECT_FALSE(Bootloader::hasPipeline(*plain));
    EXPECT_TRUE(Bootloader::hasPipeline(*flashable));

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
        extension.setRepo(std::make_unique<WatchedRepo>(secondGone));
        EXPECT_TRUE(firstGone);
        EXPECT_FALSE(secondGone);
    }
    EXPECT_TRUE(secondGone);
}

} // namespace
} // namespace zarorv

#include "tests/e2e/devsim_process.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/device/device_finder.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

namespace zar::e2e {
namespace {

using namespace std::chrono_literals;
using Type = zarorv::APIEvent::Type;

// Only a hang reaches this bound.
constexpr auto hang_bound = 30s;

zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return zarorv::Device::OpenDirective::Proceed;
}

// zar-devsim with two devices, asked through the client of the device-sharing service.
class DiscoveryEndToEnd : public ::testing::Test {
protected:
    DiscoveryEndToEnd()
    {
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
    }
    ~DiscoveryEndToEnd() override { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    test::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven2:X60001", "--device", "brelo4-2:Y80001"}};
};

TEST_F(DiscoveryEndToEnd, FindsEachDeviceAsItsModelAndKeepsItsObject)
{
    const auto devices = zarorv::FindAllDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->describe(), "Orvix TOVEN 2 X60001");
    EXPECT_EQ(devices[1]->describe(), "Brelo 4-2 Y80001");
    for (const auto& device : devices)
        EXPECT_NE(device->getExtension<zarorv::Bootloader::Extension>(), nullptr);
    EXPECT_EQ(zarorv::FindAllDevices(), devices);
}

TEST_F(DiscoveryEndToEnd, AnOpenDeviceStaysOpenUntilTheStandInGoes)
{
    const auto toven = zarorv::FindAllDevices().at(0);
    const test_support::device_events events(*toven);
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(toven->open(0, proceed));
    ASSERT_TRUE(toven->isOpen());

    // Longer than the heartbeat lets a device stay silent: the device's answers keep it open.
    std::this_thread::sleep_until(opened + 2500ms);
    EXPECT_TRUE(toven->isOpen());
    EXPECT_FALSE(toven->isDisconnected());
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 0u);

    devsim.end(SIGKILL);
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, hang_bound));
    EXPECT_TRUE(toven->isDisconnected());
}

TEST_F(DiscoveryEndToEnd, SettingsAreReadWrittenAndRestored)
{
    const auto toven = zarorv::FindAllDevices().at(0);
    auto& settings = *toven->settings;
    ASSERT_FALSE(settings.unavailable);
    ASSERT_TRUE(toven->open(0, proceed));
    ASSERT_TRUE(settings.loaded);
    ASSERT_EQ(settings.workingBlock.size(), 936u);
    settings.workingBlock[10] = 0x5A;
    ASSERT_TRUE(settings.apply(false));
    ASSERT_TRUE(settings.refresh());
    EXPECT_EQ(settings.deviceBlock[10], 0x5A);
    ASSERT_TRUE(settings.applyDefaults(false));
    EXPECT_EQ(settings.workingBlock, std::vector<uint8_t>(936, 0));
    EXPECT_TRUE(toven->close());
}

TEST_F(DiscoveryEndToEnd, TheClockIsSetAndReadBack)
{
    using namespace std::chrono;
    const auto brelo = zarorv::FindAllDevices().at(1);
    ASSERT_TRUE(brelo->open(0, proceed));
    const sys_seconds set_to = sys_days{2031y / March / 7} + 13h + 4min + 5s;
    ASSERT_TRUE(brelo->setRTC(set_to));
    const auto read = brelo->getRTC();
    ASSERT_TRUE(read.has_value());
    // The device's clock runs on from the time it was given.
    EXPECT_GE(*read, set_to);
    EXPECT_LT(*read, set_to + hang_bound);
    EXPECT_TRUE(brelo->close());
}

} // namespace
} // namespace zar::e2e

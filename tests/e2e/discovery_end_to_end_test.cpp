#include "devsim/models/toven2_defaults.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/messages/hardware_info.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <vector>

namespace zar::e2e {
namespace {

using Type = zarorv::APIEvent::Type;

// zar-devsim with two devices, asked through the client of the device-sharing service.
class DiscoveryEndToEnd : public ::testing::Test {
protected:
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven2:X60001", "--device", "brelo4-2:Y80001"}};
    // A finder of its own, asking this stand-in rather than the service at the fixed address.
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};

    // Whether the stand-in's first device opens, and closes, within the hang bound.
    static bool answers_an_open(const devsim_process& stand_in)
    {
        zarorv::DeviceFinder probe{zarorv::DeviceFinder::defaultTransports(
            *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", stand_in.port()))};
        const auto device = probe.findAll().at(0);
        return test_support::eventually([&] { return device->open(0, proceed) && device->close(); }, hang_bound);
    }
};

TEST_F(DiscoveryEndToEnd, FindsEachDeviceAsItsModelAndKeepsItsObject)
{
    const auto devices = finder.findAll();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->describe(), "Orvix TOVEN 2 X60001");
    EXPECT_EQ(devices[1]->describe(), "Brelo 4-2 Y80001");
    for (const auto& device : devices)
        EXPECT_NE(device->getExtension<zarorv::Bootloader::Extension>(), nullptr);
    EXPECT_EQ(finder.findAll(), devices);
}

// Two hundred devices make a find answer of about 5 kB, far past the 512 bytes of a small buffer.
TEST(DiscoveryOfManyEndToEnd, OneFindListsTwoHundredDevicesAndARefindKeepsThem)
{
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::vector<std::string> arguments;
    for (int i = 0; i < 200; ++i) {
        arguments.push_back("--device");
        arguments.push_back("toven2:X6" + std::to_string(1000 + i));
    }
    devsim_process devsim(arguments);
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};
    const auto devices = finder.findAll();
    ASSERT_EQ(devices.size(), 200u);
    EXPECT_EQ(devices.front()->describe(), "Orvix TOVEN 2 X61000");
    EXPECT_EQ(devices.back()->describe(), "Orvix TOVEN 2 X61199");
    EXPECT_EQ(finder.findAll(), devices);
}

TEST_F(DiscoveryEndToEnd, TheLibrarysOneEntryAsksTheServiceEndpointSet)
{
    zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
    const auto devices = zarorv::FindAllDevices();
    zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint());
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->describe(), "Orvix TOVEN 2 X60001");
    EXPECT_EQ(devices[1]->describe(), "Brelo 4-2 Y80001");
}

TEST_F(DiscoveryEndToEnd, AnOpenDeviceStaysOpenUntilTheStandInGoes)
{
    const auto toven = finder.findAll().at(0);
    const test_support::device_events events(*toven);
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(toven->open(0, proceed));
    ASSERT_TRUE(toven->isOpen());
    expect_stays_open(*toven, events, opened);

    devsim.end(SIGKILL);
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, hang_bound));
    EXPECT_TRUE(toven->isDisconnected());
}

TEST_F(DiscoveryEndToEnd, ADeviceClosesWhileTheStandInIsGoneAndOpensOnceItIsBack)
{
    const auto toven = finder.findAll().at(0);
    ASSERT_TRUE(toven->open(0, proceed));
    const auto port = devsim.port();
    devsim.end(SIGKILL);
    EXPECT_TRUE(toven->close());
    EXPECT_FALSE(toven->isOpen());
    EXPECT_TRUE(finder.findAll().empty());

    // A service started anew serves its devices on new ports: the device is found again. Just
    // started, the stand-in may answer later than an open waits on a loaded machine; an object of a
    // finder of its own opens it first, as often as it takes.
    devsim_process back{{"--device", "toven2:X60001"}, port};
    ASSERT_TRUE(answers_an_open(back));
    const auto found_again = finder.findAll().at(0);
    ASSERT_TRUE(found_again->open(0, proceed));
    EXPECT_TRUE(found_again->isOpen());
    EXPECT_TRUE(found_again->close());
}

// A service started anew serves each device on a new port. No search ran while it was down, so
// the device keeps its object, and that object reaches it where it is served now.
TEST_F(DiscoveryEndToEnd, AClosedDeviceOpensWhereTheServiceStartedAnewServesIt)
{
    const auto toven = finder.findAll().at(0);
    const auto port = devsim.port();
    devsim.end(SIGTERM);
    devsim_process back{{"--device", "toven2:X60001", "--device", "brelo4-2:Y80001"}, port};
    EXPECT_EQ(finder.findAll().at(0), toven);
    ASSERT_TRUE(toven->open(0, proceed));
    EXPECT_TRUE(toven->close());
}

// The link of an open device dies with its service; opened again, the device leaves the dead link
// and reaches the service that came back.
TEST_F(DiscoveryEndToEnd, AnOpenDeviceWhoseServiceCameBackOpensAgainWhereItIsServedNow)
{
    const auto toven = finder.findAll().at(0);
    const test_support::device_events events(*toven);
    ASSERT_TRUE(toven->open(0, proceed));
    const auto port = devsim.port();
    devsim.end(SIGTERM);
    ASSERT_TRUE(events.wait_for(Type::DeviceDisconnected, hang_bound));
    devsim_process back{{"--device", "toven2:X60001", "--device", "brelo4-2:Y80001"}, port};
    EXPECT_EQ(finder.findAll().at(0), toven);
    ASSERT_TRUE(toven->open(0, proceed));
    EXPECT_FALSE(toven->isDisconnected());
    EXPECT_NE(toven->getHardwareInfo(std::chrono::milliseconds(1000)), nullptr);
    EXPECT_TRUE(toven->close());
}

TEST_F(DiscoveryEndToEnd, ADeviceClosesWhileTheStandInHangsAndOpensOnceItGoesOn)
{
    const auto toven = finder.findAll().at(0);
    ASSERT_TRUE(toven->open(0, proceed));
    devsim.send(SIGSTOP);
    // The close request goes unanswered until its time-out.
    EXPECT_TRUE(toven->close());
    EXPECT_FALSE(toven->isOpen());

    devsim.send(SIGCONT);
    // A search answered means the service has also answered the close it found waiting, so that
    // late answer cannot be taken for the open's.
    EXPECT_EQ(finder.findAll().at(0), toven);
    ASSERT_TRUE(toven->open(0, proceed));
    EXPECT_TRUE(toven->isOpen());
    EXPECT_TRUE(toven->close());
}

TEST_F(DiscoveryEndToEnd, SettingsAreReadWrittenAndRestored)
{
    const auto toven = finder.findAll().at(0);
    ASSERT_TRUE(toven->open(0, proceed));
    expect_settings_round_trip(*toven, devsim::toven2_default_settings());
    EXPECT_TRUE(toven->close());
}

TEST_F(DiscoveryEndToEnd, TheClockIsSetAndReadBack)
{
    using namespace std::chrono;
    const auto brelo = finder.findAll().at(1);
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

// zar-devsim playing the newer models, each with its hardware information and its MAC addresses.
class NewerModelsEndToEnd : public ::testing::Test {
protected:
    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven3:X70001", "--device", "morvane2:Z50001", "--device", "norrel:K80001"}};
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};
};

TEST_F(NewerModelsEndToEnd, EachIsFoundOpenedAndTellsAboutItself)
{
    struct expected {
        const char* description;
        std::size_t ethernet_ports;
    };
    const expected models[] = {{"Orvix TOVEN 3 X70001", 3}, {"Tesk-Morvane 2 Z50001", 2}, {"Tesk-Norrel K80001", 1}};
    const auto devices = finder.findAll();
    ASSERT_EQ(devices.size(), std::size(models));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const auto& device = devices[i];
        EXPECT_EQ(device->describe(), models[i].description);
        ASSERT_TRUE(device->open(0, proceed)) << models[i].description;
        EXPECT_NE(device->getHardwareInfo(std::chrono::milliseconds(1000)), nullptr) << models[i].description;
        EXPECT_EQ(device->getMACAddresses().size(), models[i].ethernet_ports) << models[i].description;
        EXPECT_TRUE(device->close()) << models[i].description;
    }
}

} // namespace
} // namespace zar::e2e

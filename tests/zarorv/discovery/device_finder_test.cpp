#include "tests/support/scoped_env.hpp"
#include "tests/zarorv/models/model_records.hpp"
#include "tests/zarorv/transports/library_events.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/discovery/device_finder.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using Devices = std::vector<std::shared_ptr<Device>>;
using Serials = std::vector<std::string>;

constexpr const char* tovenSerial = "X60001"; // an Orvix TOVEN 2
constexpr const char* breloSerial = "Y80001"; // a Brelo 4-2
constexpr const char* unknownSerial = "ZZ0001";

// A transport stand-in: it reports the serials it is given, and counts the drivers made for them.
class FakeTransport {
public:
    DeviceFinder::FindFunction find(std::string name, std::vector<std::string>& calls)
    {
        return [this, name, &calls](std::vector<FoundDevice>& found) {
            calls.push_back(name);
            for (const auto& serial : serials) {
                auto record = recordFor(serial);
                auto make = std::move(record.makeDriver);
                record.makeDriver = [this, make](ReportFunction report, orvdevice_t& device) {
                    ++driversMade;
                    if (onMakeDriver)
                        onMakeDriver();
                    return make(std::move(report), device);
                };
                found.push_back(std::move(record));
            }
        };
    }

    Serials serials;
    int driversMade = 0;
    std::function<void()> onMakeDriver;
};

class DeviceFinderTest : public ::testing::Test {
protected:
    DeviceFinderTest() { useTransports(); }
    ~DeviceFinderTest() override
    {
        // Forget every device, so that no test hands its objects to the next.
        DeviceFinder::setTransports({[](auto&) {}, {}});
        FindAllDevices();
        DeviceFinder::setTransports(DeviceFinder::defaultTransports());
    }

    void useTransports()
    {
        DeviceFinder::setTransports(
            {service.find("mobrel", calls),
             {ethernet.find("pcap", calls), serialPorts.find("cdcacm", calls), chips.find("dxx", calls)}});
    }

    static Serials serialsOf(const Devices& devices)
    {
        Serials serials;
        for (const auto& device : devices)
            serials.push_back(device->getSerial());
        return serials;
    }

    static size_t bootloaderExtensions(Device& device)
    {
        std::lock_guard lock(device.extensionsLock);
        return static_cast<size_t>(std::count_if(device.extensions.begin(), device.extensions.end(), [](const auto& e) {
            return dynamic_cast<Bootloader::Extension*>(e.get()) != nullptr;
        }));
    }

    zar::test::scoped_env useService{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::vector<std::string> calls;
    FakeTransport service;
    FakeTransport ethernet;
    FakeTransport serialPorts;
    FakeTransport chips;
};

TEST_F(DeviceFinderTest, NothingAttachedFindsNothing)
{
    EXPECT_TRUE(FindAllDevices().empty());
    EXPECT_EQ(calls, Serials{"mobrel"});
}

TEST_F(DeviceFinderTest, MakesEachReportedDeviceAsItsModelWithOneBootloaderExtension)
{
    service.serials = {tovenSerial, breloSerial};
    const auto devices = FindAllDevices();
    ASSERT_EQ(serialsOf(devices), (Serials{tovenSerial, breloSerial}));
    EXPECT_EQ(devices[0]->getProductName(), "Orvix TOVEN 2");
    EXPECT_EQ(devices[1]->getProductName(), "Brelo 4-2");
    for (const auto& device : devices) {
        EXPECT_FALSE(device->isOpen());
        EXPECT_EQ(bootloaderExtensions(*device), 1u);
    }
}

TEST_F(DeviceFinderTest, ASecondCallHandsBackTheSameObjectsAndAddsNoExtension)
{
    service.serials = {tovenSerial, breloSerial};
    const auto first = FindAllDevices();
    const auto second = FindAllDevices();
    EXPECT_EQ(first, second);
    EXPECT_EQ(service.driversMade, 2);
    for (const auto& device : second)
        EXPECT_EQ(bootloaderExtensions(*device), 1u);
}

TEST_F(DeviceFinderTest, DevicesKeptComeFirstThenTheNewOnes)
{
    service.serials = {breloSerial};
    const auto first = FindAllDevices();
    service.serials = {tovenSerial, breloSerial};
    const auto second = FindAllDevices();
    ASSERT_EQ(serialsOf(second), (Serials{breloSerial, tovenSerial}));
    EXPECT_EQ(second[0], first[0]);
}

TEST_F(DeviceFinderTest, ObjectsNobodyHoldsAreMadeAgain)
{
    service.serials = {tovenSerial};
    std::weak_ptr<Device> old = FindAllDevices().at(0);
    EXPECT_TRUE(old.expired());
    const auto again = FindAllDevices();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(service.driversMade, 2);
    EXPECT_EQ(bootloaderExtensions(*again[0]), 1u);
}

TEST_F(DeviceFinderTest, ADeviceThatWentAwayComesBackAsANewObject)
{
    service.serials = {tovenSerial};
    const auto held = FindAllDevices().at(0);
    service.serials = {};
    EXPECT_TRUE(FindAllDevices().empty());
    service.serials = {tovenSerial};
    const auto back = FindAllDevices();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NE(back[0], held);
}

TEST_F(DeviceFinderTest, AnUnknownSerialIsSkippedWithoutAnEvent)
{
    const test::LibraryEvents events;
    service.serials = {unknownSerial, tovenSerial};
    EXPECT_EQ(serialsOf(FindAllDevices()), Serials{tovenSerial});
    EXPECT_TRUE(events.types().empty());
}

TEST_F(DeviceFinderTest, WithoutTheServiceTheDirectTransportsAreAskedInOrder)
{
    const zar::test::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    service.serials = {unknownSerial};
    ethernet.serials = {tovenSerial};
    serialPorts.serials = {breloSerial};
    EXPECT_EQ(serialsOf(FindAllDevices()), (Serials{tovenSerial, breloSerial}));
    EXPECT_EQ(calls, (Serials{"pcap", "cdcacm", "dxx"}));
}

TEST_F(DeviceFinderTest, OneSerialOnTwoTransportsGivesTwoObjects)
{
    const zar::test::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    ethernet.serials = {tovenSerial};
    serialPorts.serials = {tovenSerial};
    const auto first = FindAllDevices();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(FindAllDevices(), first);
}

TEST_F(DeviceFinderTest, ADeviceMovingToAnotherTransportKeepsItsObject)
{
    const zar::test::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    ethernet.serials = {tovenSerial};
    const auto first = FindAllDevices();
    ethernet.serials = {};
    serialPorts.serials = {tovenSerial};
    EXPECT_EQ(FindAllDevices(), first);
    EXPECT_EQ(serialPorts.driversMade, 0);
}

TEST_F(DeviceFinderTest, ADeviceDestroyedWhileNewOnesAreMadeIsLeftOut)
{
    service.serials = {tovenSerial};
    auto held = FindAllDevices().at(0);
    // The last holder lets go while the call is making the Brelo, after the list was pruned.
    service.serials = {tovenSerial, breloSerial};
    service.onMakeDriver = [&] { held.reset(); };
    const auto devices = FindAllDevices();
    EXPECT_EQ(serialsOf(devices), Serials{breloSerial});
    EXPECT_TRUE(std::all_of(devices.begin(), devices.end(), [](const auto& device) { return device != nullptr; }));
}

// An extension of no other kind, to look up by type.
class OtherExtension : public DeviceExtension {
public:
    using DeviceExtension::DeviceExtension;
    const char* getName() const override { return "Other"; }
};

TEST_F(DeviceFinderTest, ExtensionsAreFoundByTheirType)
{
    service.serials = {tovenSerial};
    const auto device = FindAllDevices().at(0);
    const auto bootloader = device->getExtension<Bootloader::Extension>();
    ASSERT_NE(bootloader, nullptr);
    EXPECT_EQ(device->getExtension<DeviceExtension>(), bootloader);
    EXPECT_EQ(device->getExtension<OtherExtension>(), nullptr);
    auto other = std::make_shared<OtherExtension>(*device);
    device->addExtension(other);
    EXPECT_EQ(device->getExtension<OtherExtension>(), other);
}

} // namespace
} // namespace zarorv

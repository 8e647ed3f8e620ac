#include "tests/support/device/model_records.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/zarorv/transports/library_events.hpp"
#include "tests/zarorv/transports/scripted_mobrel.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/cdcacm.hpp"
#include "zarorv/transports/dxx.hpp"
#include "zarorv/transports/pcap.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::recordFor;
using Devices = std::vector<std::shared_ptr<Device>>;
using Serials = std::vector<std::string>;

Device::OpenDirective proceed(Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return Device::OpenDirective::Proceed;
}

constexpr const char* tovenSerial = "X60001"; // an Orvix TOVEN 2
constexpr const char* breloSerial = "Y80001"; // a Brelo 4-2
constexpr const char* unknownSerial = "ZZ0001";

// A transport stand-in: it reports the serials and refusals it is given, each at its name and
// `place`, and counts the drivers made for them.
class FakeTransport {
public:
    DeviceFinder::FindFunction find(std::string name, std::vector<std::string>& calls)
    {
        return [this, name, &calls](std::vector<FoundDevice>& found) {
            calls.push_back(name);
            for (const auto& refusal : refusals)
                noteAccessRefused(refusal);
            for (const auto& serial : serials) {
                auto record = recordFor(serial);
                record.address = name + " " + place;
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
    std::string place = "1";
    std::vector<AccessRefusal> refusals; // noted at each search
    int driversMade = 0;
    std::function<void()> onMakeDriver;
};

class DeviceFinderTest : public ::testing::Test {
protected:
    DeviceFinder::Transports fakeTransports()
    {
        return {service.find("mobrel", calls),
                {ethernet.find("pcap", calls), serialPorts.find("cdcacm", calls), chips.find("dxx", calls)}};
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

    zar::test_support::scoped_env useService{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    std::vector<std::string> calls;
    FakeTransport service;
    FakeTransport ethernet;
    FakeTransport serialPorts;
    FakeTransport chips;
    DeviceFinder finder{fakeTransports()};
};

TEST_F(DeviceFinderTest, NothingAttachedFindsNothing)
{
    EXPECT_TRUE(finder.findAll().empty());
    EXPECT_EQ(calls, Serials{"mobrel"});
}

TEST_F(DeviceFinderTest, MakesEachReportedDeviceAsItsModelWithOneBootloaderExtension)
{
    service.serials = {tovenSerial, breloSerial};
    const auto devices = finder.findAll();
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
    const auto first = finder.findAll();
    const auto second = finder.findAll();
    EXPECT_EQ(first, second);
    EXPECT_EQ(service.driversMade, 2);
    for (const auto& device : second)
        EXPECT_EQ(bootloaderExtensions(*device), 1u);
}

TEST_F(DeviceFinderTest, TwoHundredDevicesAreFoundAgainAsTheSameObjects)
{
    for (int i = 0; i < 200; ++i)
        service.serials.push_back("X6" + std::to_string(1000 + i));
    const auto first = finder.findAll();
    ASSERT_EQ(serialsOf(first), service.serials);
    // The first goes away and a new one comes: the other 199 keep their objects, the new one is last.
    service.serials.erase(service.serials.begin());
    service.serials.push_back("X69999");
    const auto second = finder.findAll();
    ASSERT_EQ(serialsOf(second), service.serials);
    EXPECT_TRUE(std::equal(first.begin() + 1, first.end(), second.begin()));
    EXPECT_EQ(service.driversMade, 201);
}

TEST_F(DeviceFinderTest, DevicesKeptComeFirstThenTheNewOnes)
{
    service.serials = {breloSerial};
    const auto first = finder.findAll();
    service.serials = {tovenSerial, breloSerial};
    const auto second = finder.findAll();
    ASSERT_EQ(serialsOf(second), (Serials{breloSerial, tovenSerial}));
    EXPECT_EQ(second[0], first[0]);
}

TEST_F(DeviceFinderTest, ObjectsNobodyHoldsAreMadeAgain)
{
    service.serials = {tovenSerial};
    std::weak_ptr<Device> old = finder.findAll().at(0);
    EXPECT_TRUE(old.expired());
    const auto again = finder.findAll();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(service.driversMade, 2);
    EXPECT_EQ(bootloaderExtensions(*again[0]), 1u);
}

TEST_F(DeviceFinderTest, ADeviceThatWentAwayComesBackAsANewObject)
{
    service.serials = {tovenSerial};
    const auto held = finder.findAll().at(0);
    service.serials = {};
    EXPECT_TRUE(finder.findAll().empty());
    service.serials = {tovenSerial};
    const auto back = finder.findAll();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NE(back[0], held);
}

TEST_F(DeviceFinderTest, AnUnknownSerialIsSkippedWithoutAnEvent)
{
    const test::LibraryEvents events;
    service.serials = {unknownSerial, tovenSerial};
    EXPECT_EQ(serialsOf(finder.findAll()), Serials{tovenSerial});
    EXPECT_TRUE(events.types().empty());
}

TEST_F(DeviceFinderTest, WithoutTheServiceTheDirectTransportsAreAskedInOrder)
{
    const zar::test_support::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    service.serials = {unknownSerial};
    ethernet.serials = {tovenSerial};
    serialPorts.serials = {breloSerial};
    EXPECT_EQ(serialsOf(finder.findAll()), (Serials{tovenSerial, breloSerial}));
    EXPECT_EQ(calls, (Serials{"pcap", "cdcacm", "dxx"}));
}

TEST_F(DeviceFinderTest, EachRefusalIsHandedOutOnceAndTheSearchGoesOnPastIt)
{
    using Refusals = std::vector<AccessRefusal>;
    const zar::test_support::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    const AccessRefusal adapter{AccessRefusal::Kind::EthernetAdapter, "eth0"};
    const AccessRefusal port{AccessRefusal::Kind::DeviceNode, "/dev/ttyACM0"};
    const AccessRefusal chip{AccessRefusal::Kind::DeviceNode, "/dev/hidraw2"};
    ethernet.refusals = {adapter};
    serialPorts.refusals = {port};
    serialPorts.serials = {tovenSerial};
    chips.serials = {breloSerial};

    EXPECT_EQ(serialsOf(finder.findAll()), (Serials{tovenSerial, breloSerial}));
    EXPECT_EQ(finder.takeAccessRefusals(), (Refusals{adapter, port}));
    EXPECT_EQ(serialsOf(finder.findAll()), (Serials{tovenSerial, breloSerial}));
    EXPECT_TRUE(finder.takeAccessRefusals().empty());

    // Met at every search, the old ones stay quiet; a new one is handed out once, however many
    // searches met it before it was taken.
    chips.refusals = {chip};
    finder.findAll();
    finder.findAll();
    EXPECT_EQ(finder.takeAccessRefusals(), Refusals{chip});
}

TEST(DeviceFinderDefaults, TheDirectTransportsAreRawEthernetThenSerialPortsThenUsbChips)
{
    using Find = void (*)(std::vector<FoundDevice>&);
    const auto direct = DeviceFinder::defaultTransports().direct;
    std::vector<Find> order;
    for (const auto& find : direct)
        order.push_back(find.target<Find>() != nullptr ? *find.target<Find>() : nullptr);
    EXPECT_EQ(order, (std::vector<Find>{&PCAP::Find, &CDCACM::Find, &DXX::Find}));
}

TEST_F(DeviceFinderTest, OneSerialOnTwoTransportsGivesTwoObjects)
{
    const zar::test_support::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    ethernet.serials = {tovenSerial};
    serialPorts.serials = {tovenSerial};
    const auto first = finder.findAll();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(finder.findAll(), first);
}

TEST_F(DeviceFinderTest, ADeviceMovingToAnotherTransportKeepsItsObject)
{
    const zar::test_support::scoped_env direct("REVEDIZAZ_USE_MOBREL", "0");
    ethernet.serials = {tovenSerial};
    const auto first = finder.findAll();
    ethernet.serials = {};
    serialPorts.serials = {tovenSerial};
    EXPECT_EQ(finder.findAll(), first);
    EXPECT_EQ(serialPorts.driversMade, 0);
    // It is reached where it is now.
    ASSERT_TRUE(first[0]->open(0, proceed));
    EXPECT_EQ(serialPorts.driversMade, 1);
    EXPECT_TRUE(first[0]->close());
}

// A service started anew, or a device node that changed with a replug: a kept device takes a
// driver at the new address when it opens next, and only then.
TEST_F(DeviceFinderTest, AKeptDeviceFoundAtAnotherAddressOpensThere)
{
    service.serials = {tovenSerial};
    const auto toven = finder.findAll().at(0);
    EXPECT_EQ(toven->foundAddress(), "mobrel 1");
    ASSERT_TRUE(toven->open(0, proceed));

    // Open, it keeps its link.
    service.place = "2";
    EXPECT_EQ(finder.findAll().at(0), toven);
    EXPECT_EQ(toven->foundAddress(), "mobrel 2");
    EXPECT_EQ(service.driversMade, 1);
    EXPECT_TRUE(toven->isOpen());
    EXPECT_TRUE(toven->close());
    ASSERT_TRUE(toven->open(0, proceed));
    EXPECT_EQ(service.driversMade, 2);
    EXPECT_TRUE(toven->close());

    // Found where its driver reaches it, it keeps that driver; a move found and then undone
    // before an open leaves it too.
    service.place = "3";
    finder.findAll();
    service.place = "2";
    finder.findAll();
    EXPECT_EQ(toven->foundAddress(), "mobrel 2");
    ASSERT_TRUE(toven->open(0, proceed));
    EXPECT_EQ(service.driversMade, 2);
    EXPECT_TRUE(toven->close());
}

// The open runs on a thread of its own; empty when it has not returned within a bound only a hang
// reaches. A hung open keeps the device, so the test fails instead of hanging.
std::optional<bool> openOrHang(std::shared_ptr<Device> device)
{
    auto opened = std::make_shared<std::atomic<int>>(-1);
    std::thread([device, opened] { *opened = device->open(0, proceed) ? 1 : 0; }).detach();
    if (!zar::test_support::eventually([&] { return *opened >= 0; }, std::chrono::minutes(1)))
        return std::nullopt;
    return *opened == 1;
}

// A second open of a device whose link is open must not swap the driver its read thread waits in.
TEST_F(DeviceFinderTest, ASecondOpenOfAnOpenDeviceThatMovedLeavesItsLink)
{
    service.serials = {tovenSerial};
    const auto toven = finder.findAll().at(0);
    ASSERT_TRUE(toven->open(0, proceed));
    service.place = "2";
    finder.findAll();

    ASSERT_EQ(openOrHang(toven), false);
    EXPECT_TRUE(toven->isOpen());
    EXPECT_EQ(service.driversMade, 1);
    // Still the link the first open made, and it still answers.
    EXPECT_NE(toven->com->getSerialNumberSync(std::chrono::seconds(30)), nullptr);
    EXPECT_TRUE(toven->close());
    ASSERT_EQ(openOrHang(toven), true);
    EXPECT_EQ(service.driversMade, 2);
    EXPECT_TRUE(toven->close());
}

// A link lost while open stays open and disconnected until closed, as the transports leave it.
TEST_F(DeviceFinderTest, ADeviceLostWhileOpenOpensWhereItWasFoundSince)
{
    service.serials = {tovenSerial};
    const auto toven = finder.findAll().at(0);
    ASSERT_TRUE(toven->open(0, proceed));
    toven->com->driver->markDisconnected();
    service.place = "2";
    finder.findAll();

    ASSERT_EQ(openOrHang(toven), true);
    EXPECT_EQ(service.driversMade, 2);
    EXPECT_FALSE(toven->isDisconnected());
    EXPECT_TRUE(toven->close());
}

TEST_F(DeviceFinderTest, ADeviceDestroyedWhileNewOnesAreMadeIsLeftOut)
{
    service.serials = {tovenSerial};
    auto held = finder.findAll().at(0);
    // The last holder lets go while the call is making the Brelo, after the list was pruned.
    service.serials = {tovenSerial, breloSerial};
    service.onMakeDriver = [&] { held.reset(); };
    const auto devices = finder.findAll();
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
    const auto device = finder.findAll().at(0);
    const auto bootloader = device->getExtension<Bootloader::Extension>();
    ASSERT_NE(bootloader, nullptr);
    EXPECT_EQ(device->getExtension<DeviceExtension>(), bootloader);
    EXPECT_EQ(device->getExtension<OtherExtension>(), nullptr);
    auto other = std::make_shared<OtherExtension>(*device);
    device->addExtension(other);
    EXPECT_EQ(device->getExtension<OtherExtension>(), other);
}

TEST_F(DeviceFinderTest, EachFinderKeepsItsOwnObjects)
{
    service.serials = {tovenSerial};
    DeviceFinder other(fakeTransports());
    const auto mine = finder.findAll();
    const auto theirs = other.findAll();
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_NE(mine[0], theirs[0]);
    EXPECT_EQ(finder.findAll(), mine);
    EXPECT_EQ(other.findAll(), theirs);
}

TEST_F(DeviceFinderTest, TheDefaultTransportsAskTheSharingServiceAtTheEndpointGiven)
{
    test::ScriptedMobrel sharingService([](const std::string& request) -> std::vector<std::string> {
        return {request == "2 version" ? "2" : std::string(tovenSerial) + " 127.0.0.1 5\n"};
    });
    DeviceFinder atService(DeviceFinder::defaultTransports(sharingService.endpoint()));
    EXPECT_EQ(serialsOf(atService.findAll()), Serials{tovenSerial});
    EXPECT_EQ(sharingService.requests(), (Serials{"2 version", "2 find"}));
}

// A service that takes the requests but answers none in time: nothing is known of its devices, so
// the search fails, and the devices found before are still known when it answers again.
TEST_F(DeviceFinderTest, ASilentSharingServiceFailsTheSearchAndKeepsTheDevicesKnown)
{
    std::atomic<bool> silent{false};
    test::ScriptedMobrel sharingService([&](const std::string& request) -> std::vector<std::string> {
        if (silent)
            return {};
        return {request == "2 version" ? "2" : std::string(tovenSerial) + " 127.0.0.1 5\n"};
    });
    DeviceFinder atService(DeviceFinder::defaultTransports(sharingService.endpoint()));
    const auto first = atService.findAll();
    ASSERT_EQ(serialsOf(first), Serials{tovenSerial});
    silent = true;
    EXPECT_THROW(atService.findAll(), std::runtime_error);
    silent = false;
    EXPECT_EQ(atService.findAll(), first);
}

// The process-wide finder behind FindAllDevices, on the transports set for it.
class ProcessFinderTest : public DeviceFinderTest {
protected:
    ProcessFinderTest() { DeviceFinder::setTransports(fakeTransports()); }
    ~ProcessFinderTest() override
    {
        // Forget every device, so that no test hands its objects to the next.
        DeviceFinder::setTransports({[](auto&) {}, {}});
        FindAllDevices();
        DeviceFinder::setTransports(DeviceFinder::defaultTransports());
    }
};

TEST_F(ProcessFinderTest, FindAllDevicesAsksTheTransportsSetAndKeepsItsObjects)
{
    service.serials = {tovenSerial, breloSerial};
    const auto first = FindAllDevices();
    EXPECT_EQ(serialsOf(first), (Serials{tovenSerial, breloSerial}));
    EXPECT_EQ(DeviceFinder::FindAll(), first);
    EXPECT_EQ(calls, (Serials{"mobrel", "mobrel"}));
    EXPECT_NE(finder.findAll().at(0), first[0]);
}

} // namespace
} // namespace zarorv

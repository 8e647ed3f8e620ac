/*
 * Covers what a device offers besides its link and settings exchanges: its identity, the events it
 * reports, its extensions, its network lists and the versions of its chips. Most tests build a
 * closed device from the sample profile and fill its public fields directly, so that the lookups
 * run on known data without any traffic. Two of the fixtures prepare such data, and a third
 * listens on the process-wide event manager and has to unregister itself. Only the version refresh
 * opens the link.
 */
#include "tests/support/device/device_events.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/events/event_manager.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::test_device;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

class NamedExtension : public DeviceExtension {
public:
    NamedExtension(Device& device, const char* name, bool updates = false)
        : DeviceExtension(device), name(name), updates(updates)
    {}
    const char* getName() const override { return name; }
    bool providesFirmwareUpdate() const override { return updates; }

private:
    // Held as a bare pointer, so the text must outlive the extension; the tests pass string
    // literals.
    const char* name;
    bool updates;
};

std::shared_ptr<test_device> makeTestDevice()
{
    return test_device::make(zar::test_support::sample_profile());
}

// EXPECT_EQ takes its arguments by reference, which is why the owner is copied into a local before
// the comparison.
TEST(Device, TheDescriptorIsCopiedAndPointsAtTheDevice)
{
    const auto device = makeTestDevice();
    const Device* owner = device->data.device; // a packed field: read, never bound to a reference
    EXPECT_EQ(owner, device.get());
    EXPECT_STREQ(device->data.serial, "TV1234");
}

TEST(Device, DescribesItselfByProductNameAndSerial)
{
    const auto device = makeTestDevice();
    EXPECT_EQ(device->getSerial(), "TV1234");
    EXPECT_EQ(device->describe(), "Test Device TV1234");
}

TEST(Device, StartsClosedOfflineAndWithoutHeartbeat)
{
    const auto device = makeTestDevice();
    EXPECT_FALSE(device->isOpen());
    EXPECT_FALSE(device->isOnline());
    EXPECT_FALSE(device->isDisconnected());
    EXPECT_EQ(device->heartbeat, nullptr);
    ASSERT_NE(device->settings, nullptr);
    EXPECT_FALSE(device->settings->loaded);
    // The structure size is known from the start, whereas `loaded` waits for a first successful
    // read.
    EXPECT_EQ(device->settings->structSize, 8u);
}

// Collects the serials of reported events through a callback on the shared event manager. The
// callback captures `this`, so it has to be removed in the destructor, or later events would call
// into a fixture that is gone.
class DeviceReportFunction : public ::testing::Test {
protected:
    DeviceReportFunction()
    {
        id = EventManager::GetInstance().addEventCallback({[this](auto event) { record(*event); }, {}});
    }
    ~DeviceReportFunction() override { EventManager::GetInstance().removeEventCallback(id); }

    void record(const APIEvent& event)
    {
        // Only the type that these tests report is recorded, so other events raised along the way
        // don't disturb the comparison.
        if (event.getType() == Type::SettingsDefaultsUsed)
            serials.push_back(event.getSerialText());
    }

    int id = 0;
    std::vector<std::string> serials;
};

TEST_F(DeviceReportFunction, TagsEventsWithTheOwningDevice)
{
    const auto device = makeTestDevice();
    device->report(Type::SettingsDefaultsUsed, Severity::Info);
    EXPECT_EQ(serials, std::vector<std::string>{"TV1234"});
}

TEST_F(DeviceReportFunction, EventsOfADeviceNoSharedPointerOwnsCarryNoSerial)
{
    // Built on the stack on purpose, so that no shared pointer owns it. The event must still
    // arrive, which the one empty string in the list shows, but it can't name its device.
    test_device device(zar::test_support::sample_profile(), {});
    device.report(Type::SettingsDefaultsUsed, Severity::Info);
    EXPECT_EQ(serials, std::vector<std::string>{""});
}

TEST(DeviceExtensions, AreFoundByTheirExactName)
{
    const auto device = makeTestDevice();
    const auto bootloader = std::make_shared<NamedExtension>(*device, "Bootloader");
    device->addExtension(std::make_shared<NamedExtension>(*device, "FlexRay"));
    device->addExtension(bootloader);
    // A second extension of the same name is accepted, and the lookup returns the one added first.
    // Case matters, and an empty name finds nothing.
    device->addExtension(std::make_shared<NamedExtension>(*device, "Bootloader"));
    EXPECT_EQ(device->getExtension("Bootloader"), bootloader);
    EXPECT_EQ(device->getExtension("bootloader"), nullptr);
    EXPECT_EQ(device->getExtension(""), nullptr);
}

TEST(DeviceExtensions, IterationStopsAtTheFirstFalse)
{
    const auto device = makeTestDevice();
    device->addExtension(std::make_shared<NamedExtension>(*device, "first"));
    device->addExtension(std::make_shared<NamedExtension>(*device, "second"));
    std::vector<std::string> visited;
    device->forEachExtension([&](const std::shared_ptr<DeviceExtension>& extension) {
        visited.emplace_back(extension->getName());
        return false;
    });
    EXPECT_EQ(visited, std::vector<std::string>{"first"});
}

TEST(DeviceExtensions, AnExtensionAddedDuringAnIterationIsKeptButNotVisited)
{
    const auto device = makeTestDevice();
    device->addExtension(std::make_shared<NamedExtension>(*device, "first"));
    std::vector<std::string> visited;
    device->forEachExtension([&](const std::shared_ptr<DeviceExtension>& extension) {
        visited.emplace_back(extension->getName());
        // Changes the list in the middle of the iteration. If the new extension were visited too,
        // its visit would add yet another and the loop would not end.
        device->addExtension(std::make_shared<NamedExtension>(*device, "added"));
        // Evaluates to true here, so the iteration ends because it has run out of extensions and
        // not because it was told to stop. It also shows that lookups work from inside the
        // callback.
        return device->getExtension("first") != nullptr;
    });
    EXPECT_EQ(visited, std::vector<std::string>{"first"});
    EXPECT_NE(device->getExtension("added"), nullptr);
}

TEST(DeviceExtensions, FirmwareUpdatesAreSupportedWhenAnyExtensionProvidesThem)
{
    const auto device = makeTestDevice();
    device->addExtension(std::make_shared<NamedExtension>(*device, "Bootloader"));
    EXPECT_FALSE(device->firmwareUpdateSupported());
    device->addExtension(std::make_shared<NamedExtension>(*device, "Updater", true));
    EXPECT_TRUE(device->firmwareUpdateSupported());
}

TEST(DeviceExtensions, DefaultsLetTheDeviceGoItsWay)
{
    const auto device = makeTestDevice();
    NamedExtension extension(*device, "plain");
    bool success = false;
    EXPECT_TRUE(extension.onDeviceOpen(1, {}));
    EXPECT_FALSE(extension.handleOpenFailure(1, {}));
    EXPECT_TRUE(extension.transmitHook(nullptr, success));
    EXPECT_FALSE(extension.providesFirmwareUpdate());
}

class DeviceNetworks : public ::testing::Test {
protected:
    void SetUp() override
    {
        using ID = Network::NetID;
        // Another type sits between the two CAN networks, so finding the second one means skipping
        // over it. The transmit list holds just one network, which lets the tests tell the two
        // directions apart.
        device->supportedRXNetworks = {Network(ID::DWCAN_01), Network(ID::ETHERNET_01), Network(ID::DWCAN_02),
                                       Network(ID::ORVIX)};
        device->supportedTXNetworks = {Network(ID::DWCAN_01)};
    }

    std::shared_ptr<test_device> device = makeTestDevice();
};

TEST_F(DeviceNetworks, SupportIsByNetId)
{
    EXPECT_TRUE(device->isSupportedRxNetwork(Network(Network::NetID::DWCAN_02)));
    EXPECT_FALSE(device->isSupportedTxNetwork(Network(Network::NetID::DWCAN_02)));
    EXPECT_TRUE(device->isSupportedTxNetwork(Network(Network::NetID::DWCAN_01)));
    EXPECT_FALSE(device->isSupportedRxNetwork(Network(Network::NetID::LIN_01)));
}

TEST_F(DeviceNetworks, TheNthOfATypeCountsFromOne)
{
    const auto can = Network(Network::NetID::DWCAN_01).getType();
    EXPECT_EQ(device->countNetworksOfType(can), 2u);
    EXPECT_EQ(device->countNetworksOfType(Network::Type::FlexRay), 0u);
    EXPECT_EQ(device->getNthNetworkOfType(can, 1).getNetID(), Network::NetID::DWCAN_01);
    EXPECT_EQ(device->getNthNetworkOfType(can, 2).getNetID(), Network::NetID::DWCAN_02);
    // Positions outside 1 to 2 give an INVALID network instead of failing, at both ends of the
    // range.
    EXPECT_EQ(device->getNthNetworkOfType(can, 0).getNetID(), Network::NetID::INVALID);
    EXPECT_EQ(device->getNthNetworkOfType(can, 3).getNetID(), Network::NetID::INVALID);
}

// Sets up three chips, each with an identifier, a flag, a name and an index into the legacy
// version list. The flag decides whether that legacy list may serve the chip; versions reported by
// component ignore it.
class ComponentVersions : public ::testing::Test {
protected:
    void SetUp() override
    {
        device->chips = {test::chip(0x83, true, "ZCHIP", 1), test::chip(0x61, false, "SFP", 3),
                         test::chip(0x42, true, "MCHIP", 0)};
    }

    std::shared_ptr<test_device> device = makeTestDevice();
};

struct SplitCase {
    uint32_t version;
    VersionReport expected;
};

// Leading zero bytes are skipped and the remaining bytes fill the fields from the first one on,
// with zeros behind them: 0x00010203 becomes 1.2.3.0. At least two bytes are kept, so 0x00000007
// becomes 0.7 and not 7.0. Zeros after the first used byte stay, as 0xFF000000 shows.
TEST_F(ComponentVersions, SplitTheVersionAfterItsLeadingZeroBytes)
{
    const SplitCase cases[] = {
        {0x01020304, {0x83, "ZCHIP", 1, 2, 3, 4}},    {0x00010203, {0x83, "ZCHIP", 1, 2, 3, 0}},
        {0x00000105, {0x83, "ZCHIP", 1, 5, 0, 0}},    {0x00000007, {0x83, "ZCHIP", 0, 7, 0, 0}},
        {0xFF000000, {0x83, "ZCHIP", 0xFF, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        device->componentVersions = {{true, 0, 0, 0x83, c.version, 0}};
        EXPECT_EQ(device->getComponentVersions(false), std::vector<VersionReport>{c.expected}) << c.version;
    }
}

TEST_F(ComponentVersions, FollowTheChipListAndSkipInvalidEntries)
{
    device->componentVersions = {{true, 0, 0, 0x42, 0x0203, 0},
                                 {false, 0, 0, 0x83, 0x0909, 0},
                                 {true, 0, 0, 0x61, 0x0104, 0},
                                 {true, 0, 0, 0x99, 0x0105, 0}};
    // The order is that of the chip list, so 0x61 comes before 0x42 although the device named them
    // the other way round. The entry for 0x83 is marked invalid and 0x99 matches no chip, so both
    // drop out.
    const std::vector<VersionReport> expected{{0x61, "SFP", 1, 4, 0, 0}, {0x42, "MCHIP", 2, 3, 0, 0}};
    EXPECT_EQ(device->getComponentVersions(false), expected);
}

TEST_F(ComponentVersions, WithoutThemTheLegacyListServesTheCheckedChips)
{
    device->versions = {DeviceAppVersion{4, 2}, DeviceAppVersion{3, 7}, std::nullopt, DeviceAppVersion{9, 9}};
    // ZCHIP takes index 1 and so 3.7, MCHIP index 0 and so 4.2. SFP would find 9.9 at index 3, but
    // its flag is false and it is left out.
    const std::vector<VersionReport> expected{{0x83, "ZCHIP", 3, 7, 0, 0}, {0x42, "MCHIP", 4, 2, 0, 0}};
    EXPECT_EQ(device->getComponentVersions(false), expected);
    // Leaves index 0 alone, so ZCHIP's index now lies past the end and the chip is skipped, while
    // MCHIP is still reported.
    device->versions.resize(1);
    EXPECT_EQ(device->getComponentVersions(false), std::vector<VersionReport>{expected[1]});
}

TEST_F(ComponentVersions, ARefreshReadsThemFromTheDevice)
{
    // A refresh asks the device itself, so the link has to be open, unlike in the tests that fill
    // the fields by hand.
    ASSERT_TRUE(device->com->open());
    const auto reports = device->getComponentVersions(true);
    EXPECT_EQ(reports, (std::vector<VersionReport>{{0x83, "ZCHIP", 1, 2, 3, 0}}));
    EXPECT_TRUE(device->supportsComponentVersions());
}

TEST(NullSettings, RefuseEverything)
{
    EventManager::GetInstance().beginThreadErrorDowngrade();
    const auto device = makeTestDevice();
    zar::test_support::device_events events(*device);
    NullSettings settings(*device);
    EXPECT_TRUE(settings.unavailable);
    EXPECT_TRUE(settings.readOnly);
    EXPECT_EQ(settings.structSize, 0u);
    EXPECT_FALSE(settings.refresh());
    EXPECT_FALSE(settings.apply(false));
    EXPECT_FALSE(settings.applyDefaults(false));
    // One event for each call, in call order: apply() is refused as read-only, the other two as
    // not available. Nothing may reach the driver.
    EXPECT_EQ(events.types(),
              (std::vector<Type>{Type::SettingsNotAvailable, Type::SettingsReadOnly, Type::SettingsNotAvailable}));
    EXPECT_TRUE(device->driver().commands().empty());
    EventManager::GetInstance().endThreadErrorDowngrade();
}

} // namespace
} // namespace zarorv

/*
 * Opens and closes a device against a simulated one and checks the packets, errors and extension
 * calls along the way. An open starts the link, switches the networks off, checks serial number
 * and versions, asks the extensions, then reads component versions and settings. If the start
 * fails, the extensions may handle the failure and have it tried once more; otherwise the link is
 * closed. A refusing extension instead ends the open with the link left up. Closing runs the other
 * way: offline first, then the extensions, then the link. Faults and clocks are set before the
 * open, as its first packets already depend on them.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/link/serial_field.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::device_events;
using zar::test_support::manual_clock;
using zar::test_support::test_device;
using Strings = std::vector<std::string>;
using Type = APIEvent::Type;
using test::lastError;
using test::noBeats;
using test::noHandler;

// A test device of a model that runs without 12 V supply.
class UnpoweredTestDevice : public test_device {
public:
    using test_device::test_device;
    // Decides which error a silent device gives: NoDeviceResponse here, NoDeviceResponse12V for a
    // model that needs the supply.
    bool requiresExternalPower() const override { return false; }
};

// An extension that records what it is told and answers as the test says.
class RecordingExtension : public DeviceExtension {
public:
    using DeviceExtension::DeviceExtension;

    const char* getName() const override { return "Recording"; }
    bool onDeviceOpen(Device::OpenFlags flags, const Device::OpenHandler&) override
    {
        calls.push_back("open " + std::to_string(flags));
        return acceptOpen;
    }
    // Returning true means the failure is handled and asks for another start. Without an
    // `onFailure` function the answer is false.
    bool handleOpenFailure(Device::OpenFlags flags, const Device::OpenHandler&) override
    {
        calls.push_back("failure " + std::to_string(flags));
        return onFailure ? onFailure() : false;
    }
    void onDeviceClose() override
    {
        calls.push_back("close");
        // Asks the device during the callback, since by the end of close() the link is down in any
        // case.
        openAtClose = device.isOpen();
        if (trafficAtClose)
            trafficAtClose();
    }

    bool acceptOpen = true;
    std::function<bool()> onFailure;
    // Runs inside onDeviceClose, so a test can look at the traffic as it stands at that moment.
    std::function<void()> trafficAtClose;
    std::vector<std::string> calls;
    bool openAtClose = false;
};

size_t countOf(const Strings& traffic, const std::string& entry)
{
    return static_cast<size_t>(std::count(traffic.begin(), traffic.end(), entry));
}

// Faults that make the device leave requests unanswered while its link stays up.
zar::devsim::reply_faults silence()
{
    zar::devsim::reply_faults faults;
    faults.silent = true;
    return faults;
}

// The order of a first open: networks off, serial number, the two version lists, component
// versions, settings. The last two come after the extensions have agreed.
const Strings openSequence{"07 00 00 00 00 00 00 00 00", "A1", "A3", "A9", "F0 1A 00 00 00", "C7 00 00 00 01 00 01"};

TEST(DeviceOpen, SendsTheOpenSequenceBesideTheHeartbeat)
{
    const auto device = test_device::make(zar::test_support::sample_profile());
    ASSERT_TRUE(device->open(1, noHandler));
    EXPECT_TRUE(device->isOpen());
    EXPECT_NE(device->heartbeat, nullptr);
    // The default heartbeat timing is in use here, so beats may fall anywhere between the packets
    // and are filtered out before comparing.
    EXPECT_EQ(test::hostTrafficWithoutBeats(device->driver()), openSequence);
    // The answers to A3 and A9 end up in one list, with the version of the main list in front.
    EXPECT_EQ(device->versions,
              (std::vector<std::optional<DeviceAppVersion>>{DeviceAppVersion{4, 2}, DeviceAppVersion{3, 7}}));
    EXPECT_EQ(device->componentVersions.size(), 2u);
    EXPECT_EQ(device->settings->deviceBlock, zar::test_support::sample_profile().settings);
}

TEST(DeviceOpen, AReopenedDeviceWithComponentVersionsAsksForThemTwice)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    ASSERT_TRUE(device->open(1, noHandler));
    ASSERT_TRUE(device->close());
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(device->heartbeat, nullptr);
    ASSERT_TRUE(device->open(1, noHandler));
    Strings twice = openSequence;
    twice.insert(twice.end(), openSequence.begin(), openSequence.end());
    // The second open begins at index 6, so its component versions request stands at 10. Inserting
    // another there gives two in a row and 13 packets in total. Closing adds none, since the
    // device was never online.
    twice.insert(twice.begin() + 10, "F0 1A 00 00 00");
    EXPECT_EQ(test::hostTraffic(device->driver()), twice);
}

TEST(DeviceOpen, ASerialAnsweredOnlyOnTheEighthRequestStillOpens)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    zar::devsim::reply_faults faults;
    // Replies are counted from zero, so the first seven are lost and the eighth request is the
    // first to be answered. One more loss would use up the eight attempts.
    faults.drop = {0, 1, 2, 3, 4, 5, 6};
    device->driver().set_faults(faults);
    ASSERT_TRUE(device->open(1, noHandler));
    EXPECT_EQ(countOf(test::hostTraffic(device->driver()), "A1"), 8u);
}

struct SilentCase {
    const char* name;
    bool externalPower;
    Type error;
};

// Runs once for each power model; the two cases differ only in the error they expect.
class SilentDeviceOpen : public testing::TestWithParam<SilentCase> {};

// Closing the link also ends the heartbeat: no disconnection follows a failed open.
TEST_P(SilentDeviceOpen, FailsAfterEightSerialRequestsWithoutALaterDisconnection)
{
    constexpr HeartbeatTiming quickBeats{100ms, 1000ms};
    auto profile = zar::test_support::sample_profile();
    const auto device = GetParam().externalPower ? test_device::make(profile, quickBeats)
                                                 : std::make_shared<UnpoweredTestDevice>(profile, quickBeats);
    const auto clock = std::make_shared<manual_clock>();
    // Must be set before the open, which starts the heartbeat. With a manual clock the hour below
    // passes at once and no beat depends on real time.
    device->heartbeatClock = clock;
    const device_events events(*device);
    device->driver().set_faults(silence());

    EXPECT_FALSE(device->open(1, noHandler));
    EXPECT_EQ(lastError(), GetParam().error);
    EXPECT_FALSE(device->isOpen());
    // The open has to stop its own heartbeat when it fails. One left running would miss its
    // answers and report a disconnection later.
    EXPECT_EQ(device->heartbeat, nullptr);
    EXPECT_EQ(countOf(test::hostTraffic(device->driver()), "A1"), 8u);

    // No heartbeat waits any more, however long the silence goes on.
    EXPECT_TRUE(clock->deadlines().empty());
    clock->advance(1h);
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 0u);
    EXPECT_FALSE(device->isDisconnected());
}

INSTANTIATE_TEST_SUITE_P(Models, SilentDeviceOpen,
                         testing::Values(SilentCase{"NeedsExternalPower", true, Type::NoDeviceResponse12V},
                                         SilentCase{"RunsWithoutExternalPower", false, Type::NoDeviceResponse}),
                         caseName);

TEST(DeviceOpen, ADeviceWithAnotherSerialFailsAndItsLinkIsClosed)
{
    auto profile = zar::test_support::sample_profile();
    profile.serial = "XQ0001";
    const auto device = test_device::make(profile, noBeats);
    // The host expects XQ0002 while the device answers XQ0001. The device does respond, so the
    // error is not that of a silent one, but the link is closed just the same.
    ASSERT_TRUE(copySerialField(device->data.serial, "XQ0002"));
    EXPECT_FALSE(device->open(1, noHandler));
    EXPECT_EQ(lastError(), Type::IncorrectSerialNumber);
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(device->heartbeat, nullptr);
}

TEST(DeviceOpen, AHandledFailureStartsOnceMoreAndGoesOnToTheExtensions)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    const auto extension = std::make_shared<RecordingExtension>(*device);
    // Repairs the device before claiming the failure as handled, so that the repeated start finds
    // it answering.
    extension->onFailure = [&] {
        device->driver().set_faults({});
        return true;
    };
    device->addExtension(extension);
    device->driver().set_faults(silence());
    ASSERT_TRUE(device->open(1, noHandler));
    EXPECT_EQ(extension->calls, (Strings{"failure 1", "open 1"}));
    // Eight unanswered requests in the first start and one answered in the second make nine.
    EXPECT_EQ(countOf(test::hostTraffic(device->driver()), "A1"), 9u);
}

TEST(DeviceOpen, EveryExtensionHearsOfTheFailure)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    const auto first = std::make_shared<RecordingExtension>(*device);
    const auto second = std::make_shared<RecordingExtension>(*device);
    device->addExtension(first);
    device->addExtension(second);
    device->driver().set_faults(silence());
    // Neither extension handles the failure, so both are asked, nothing is tried again and no
    // onDeviceOpen call follows. The flags reach them unchanged.
    EXPECT_FALSE(device->open(3, noHandler));
    EXPECT_EQ(first->calls, Strings{"failure 3"});
    EXPECT_EQ(second->calls, Strings{"failure 3"});
}

TEST(DeviceOpen, AModelWithoutBootloaderPipelineTriesTheStartOnceMore)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    device->addExtension(std::make_shared<Bootloader::Extension>(*device));
    device->driver().set_faults(silence());
    EXPECT_FALSE(device->open(1, noHandler));
    // The bootloader extension asks for another start even without a pipeline to run, which gives
    // 8 + 8 requests. The second failure is final: a further start would raise the count to 24.
    EXPECT_EQ(countOf(test::hostTraffic(device->driver()), "A1"), 16u);
}

TEST(DeviceOpen, AnExtensionThatRefusesLeavesTheLinkOpen)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    const auto first = std::make_shared<RecordingExtension>(*device);
    const auto second = std::make_shared<RecordingExtension>(*device);
    // The refusal comes after the serial and version checks have passed. The second extension is
    // then not asked at all, and the caller has to close the link itself if it is no longer
    // wanted.
    first->acceptOpen = false;
    device->addExtension(first);
    device->addExtension(second);
    EXPECT_FALSE(device->open(1, noHandler));
    EXPECT_TRUE(device->isOpen());
    EXPECT_NE(device->heartbeat, nullptr);
    EXPECT_TRUE(second->calls.empty());
    // Nothing after the checks: neither component versions nor settings are read.
    EXPECT_EQ(test::hostTraffic(device->driver()), (Strings{"07 00 00 00 00 00 00 00 00", "A1", "A3", "A9"}));
}

TEST(DeviceOpen, AnOpenLinkCannotBeOpenedAgain)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    ASSERT_TRUE(device->open(1, noHandler));
    // The second open is turned down before it touches the running link, which stays usable.
    EXPECT_FALSE(device->open(1, noHandler));
    EXPECT_EQ(lastError(), Type::DeviceCurrentlyOpen);
    EXPECT_TRUE(device->isOpen());
}

// A flash closes and reopens the device while a page asks for its chips' versions.
TEST(DeviceOpen, VersionsReadWhileTheDeviceReopensAreWholeLists)
{
    auto profile = zar::test_support::sample_profile();
    // Without component versions the chips' versions come from the list the open rewrites.
    profile.components.clear();
    const auto device = test_device::make(profile, noBeats);
    // The last argument is the chip's place in the device's version list: ZCHIP takes entry 1,
    // version 3.7, and MCHIP entry 0, version 4.2.
    device->chips = {test::chip(0x83, true, "ZCHIP", 1), test::chip(0x42, true, "MCHIP", 0)};
    ASSERT_TRUE(device->open(1, noHandler));
    const std::vector<VersionReport> whole{{0x83, "ZCHIP", 3, 7, 0, 0}, {0x42, "MCHIP", 4, 2, 0, 0}};
    ASSERT_EQ(device->getComponentVersions(false), whole);

    std::atomic<bool> reopened{false};
    std::atomic<int> reads{0};
    // Not atomic and not locked: the reader thread alone touches it until join(), and the test
    // reads it afterwards.
    std::vector<std::vector<VersionReport>> torn;
    std::thread reader([&] {
        // The second condition guarantees at least one read, even if the thread gets going only
        // after the reopening is done.
        while (!reopened || reads == 0) {
            auto reports = device->getComponentVersions(false);
            // Between the close and the device's answer the list is empty.
            if (!reports.empty() && reports != whole)
                torn.push_back(std::move(reports));
            ++reads;
        }
    });
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(device->close());
        ASSERT_TRUE(device->open(1, noHandler));
    }
    // Set after the last cycle, so the reader keeps reading through all of them. Joining before
    // this line would wait forever.
    reopened = true;
    reader.join();
    EXPECT_TRUE(torn.empty());
    EXPECT_EQ(device->getComponentVersions(false), whole);
}

TEST(DeviceClose, LeavesOnlineModeThenTellsTheExtensionsThenClosesTheLink)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    const auto extension = std::make_shared<RecordingExtension>(*device);
    device->addExtension(extension);
    ASSERT_TRUE(device->open(1, noHandler));
    ASSERT_TRUE(device->goOnline());
    // Six packets of the open and two of going online. Waiting for eight keeps late ones from
    // being taken for packets of the close.
    const size_t before = test::hostTrafficOf(device->driver(), 8).size();
    Strings sentBeforeTheExtensions;
    extension->trafficAtClose = [&] {
        // Waits for two more packets while close() is still inside the extension call. They can
        // only arrive if going offline came earlier; otherwise the wait runs out and the
        // comparison below fails.
        const auto traffic = test::hostTrafficOf(device->driver(), before + 2);
        sentBeforeTheExtensions.assign(traffic.begin() + static_cast<ptrdiff_t>(before), traffic.end());
    };

    ASSERT_TRUE(device->close());
    EXPECT_EQ(sentBeforeTheExtensions, (Strings{"07 00 00 00 00 00 00 00 00", "A7 04"}));
    EXPECT_EQ(extension->calls.back(), "close");
    // The extension still finds an open link, so it can talk to the device one last time before
    // the link goes down.
    EXPECT_TRUE(extension->openAtClose);
    EXPECT_FALSE(device->isOpen());
    EXPECT_FALSE(device->isOnline());
    EXPECT_EQ(device->heartbeat, nullptr);
    EXPECT_EQ(device->periodicTask, nullptr);
}

TEST(DeviceClose, AClosedLinkCannotBeClosed)
{
    const auto device = test_device::make(zar::test_support::sample_profile(), noBeats);
    // A device that was never opened counts as closed, so the call fails with an error instead of
    // passing as a success without effect.
    EXPECT_FALSE(device->close());
    EXPECT_EQ(lastError(), Type::DeviceCurrentlyClosed);
}

} // namespace
} // namespace zarorv

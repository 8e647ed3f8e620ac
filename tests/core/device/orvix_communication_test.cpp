/*
 * Tests a device and its orvix_communication over simulated library devices. An event raised in
 * the library's shared event manager is forwarded to the fixture's own manager, where the log
 * recorder sees it; a disconnection also runs the handle registered for the device it names.
 * Building a component starts the forwarding, and it goes on until it is stopped. Extensions added
 * to the library device before opening let a test refuse the open or play a firmware update.
 */
#include "core/device/orvix/orvix_communication.hpp"
#include "tests/core/device/library_device_test.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/device/device_extension.hpp"
#include "zarorv/events/event_manager.hpp"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using Type = zarorv::APIEvent::Type;
using Severity = zarorv::APIEvent::Severity;
using Kind = zarorv::Device::OpenStatusType;

std::shared_ptr<test_support::test_device> library_device(const std::string& serial)
{
    // Only the serial differs from the sample profile, so two devices in one test are otherwise
    // alike.
    auto profile = test_support::sample_profile();
    profile.serial = serial;
    return test_support::test_device::make(profile);
}

// What the library raises when it loses a device; a warning, so that the callbacks run on this
// thread.
void raise_disconnected(const std::shared_ptr<zarorv::Device>& of)
{
    zarorv::EventManager::GetInstance().add(Type::DeviceDisconnected, Severity::Warning,
                                            std::weak_ptr<const zarorv::DeviceIdentity>(of));
}

class OrvixCommunication : public device_tests::library_device_test {
protected:
    // Counts exact matches at info level: the tests raise library events of severity Warning and
    // expect them in the core log as info.
    std::size_t lines_saying(const std::string& text) const
    {
        // One copy serves both iterators; calling all() for each would give iterators into two
        // different vectors.
        const auto lines = log.all();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const auto& line) { return line.first == text && line.second == event_level::info; });
    }
};

TEST_F(OrvixCommunication, OpensClosesAndOpensTheDeviceAgain)
{
    const auto d = wrap(library_device("A00001"));
    EXPECT_FALSE(d->is_open());
    ASSERT_TRUE(d->open(ignore_status, 0));
    EXPECT_TRUE(d->is_open());
    // Selecting is tried while the device is open, and the close and second open after it show
    // that it leaves the device usable.
    EXPECT_TRUE(d->select());
    EXPECT_TRUE(d->close());
    EXPECT_FALSE(d->is_open());
    ASSERT_TRUE(d->open(ignore_status, 0));
    EXPECT_TRUE(d->is_open());
}

TEST_F(OrvixCommunication, AnOpenDeviceIsClosedWhenItsObjectGoes)
{
    // Held outside the block, so the library device can still be asked for its state after the
    // device object is destroyed.
    const auto library = library_device("A00001");
    {
        const auto d = wrap(library);
        ASSERT_TRUE(d->open(ignore_status, 0));
    }
    EXPECT_FALSE(library->isOpen());
}

TEST_F(OrvixCommunication, ADeviceReportedGoneIsNotOpen)
{
    const auto library = library_device("A00001");
    const auto d = wrap(library);
    ASSERT_TRUE(d->open(ignore_status, 0));
    // Nobody calls close here: is_open has to follow the state of the link, not merely remember
    // that open succeeded.
    library->driver().unplug();
    EXPECT_FALSE(d->is_open());
}

TEST_F(OrvixCommunication, FailsToOpenASilentDevice)
{
    const auto library = library_device("A00001");
    library->driver().set_faults({.silent = true});
    const auto d = wrap(library);
    EXPECT_FALSE(d->open(ignore_status, 0));
    EXPECT_FALSE(d->is_open());
}

// Refuses every open once the device answered.
class refusing_extension : public zarorv::DeviceExtension {
public:
    using DeviceExtension::DeviceExtension;
    const char* getName() const override { return "Refusing"; }
    // Returns false without raising any error, which is how the test gets a failed open that has
    // no reason.
    bool onDeviceOpen(zarorv::Device::OpenFlags, const zarorv::Device::OpenHandler&) override { return false; }
};

// The library keeps an error as its thread's last error, which no event callback sees: a failed
// open logs it itself, and never an older one left on the thread.
TEST_F(OrvixCommunication, AFailedOpenLogsTheReasonTheLibraryGave)
{
    struct failure {
        bool silent;
        bool refused;
        std::string reason;
    };
    const failure cases[] = {
        {true, false,
         "Communication could not be established with the device. Perhaps it is not powered with 12 volts or "
         "requires a firmware update using Harkle."},
        {false, true, "the device library gave no reason"},
    };
    for (const auto& [silent, refused, reason] : cases) {
        // The cases share one recorder, and the check below compares the whole list of error
        // lines.
        log.clear();
        // Leaves an unrelated error on this thread before the open. In the refused case nothing
        // newer replaces it, so a component that simply logged the last error would give this one
        // as the reason.
        zarorv::EventManager::GetInstance().add(Type::SettingsReadError, Severity::Error);
        const auto library = library_device("A00001");
        library->driver().set_faults({.silent = silent});
        // The extension has to be in place before open, as it acts during the opening.
        if (refused)
            library->addExtension(std::make_shared<refusing_extension>(*library));
        const auto d = wrap(library);
        EXPECT_FALSE(d->open(ignore_status, 0));
        EXPECT_EQ(log.at_level(event_level::error),
                  std::vector<std::string>{"Failed to open " + library->describe() + ": " + reason});
    }
}

// A stand-in for the bootloader extension: it asks whether to re-flash and reports the re-flash.
class reflashing_extension : public zarorv::DeviceExtension {
public:
    using DeviceExtension::DeviceExtension;

    const char* getName() const override { return "Reflashing"; }
    bool onDeviceOpen(zarorv::Device::OpenFlags flags, const zarorv::Device::OpenHandler& handler) override
    {
        // The parameter hides the member of the same name, hence this->.
        this->flags = flags;
        // The handler is called three times in the order of a real update: question, progress,
        // end. Its answers are kept so that the test can see what the component replied.
        answers.push_back(handler(Kind::UpdateQuestion, "Update the firmware?", std::nullopt));
        answers.push_back(handler(Kind::Progress, "Writing firmware", 0.5));
        answers.push_back(handler(Kind::Finished, "Writing failed", std::nullopt));
        // The device still opens although the last report says that writing failed: the returned
        // value decides, not the text.
        return true;
    }

    std::optional<zarorv::Device::OpenFlags> flags;
    std::vector<zarorv::Device::OpenDirective> answers;
};

TEST_F(OrvixCommunication, OpenAnswersEveryReportWithProceedAndPassesItOn)
{
    const auto library = library_device("A00001");
    // The test keeps its own pointer to the extension, to read the recorded flags and answers
    // after the open.
    const auto extension = std::make_shared<reflashing_extension>(*library);
    library->addExtension(extension);
    const auto d = wrap(library);

    struct report {
        Kind kind;
        std::string text;
        std::optional<double> progress;
    };
    std::vector<report> reports;
    ASSERT_TRUE(d->open(
        [&](Kind kind, const std::string& text, std::optional<double> progress) {
            reports.push_back({kind, text, progress});
        },
        0));

    // The caller passed 0 to open, yet the library is opened with a flags value of 1.
    EXPECT_EQ(extension->flags, zarorv::Device::OpenFlags{1});
    // The status callback returns nothing, so these three answers come from the component and not
    // from the caller.
    EXPECT_EQ(extension->answers,
              std::vector<zarorv::Device::OpenDirective>(3, zarorv::Device::OpenDirective::Proceed));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].kind, Kind::UpdateQuestion);
    EXPECT_EQ(reports[0].text, "Update the firmware?");
    EXPECT_EQ(reports[1].kind, Kind::Progress);
    EXPECT_EQ(reports[1].progress, 0.5);
    EXPECT_EQ(reports[2].kind, Kind::Finished);
    EXPECT_EQ(reports[2].text, "Writing failed");
    EXPECT_EQ(reports[2].progress, std::nullopt);
}

TEST_F(OrvixCommunication, LibraryEventsAreLoggedOnceWhateverTheComponentsUntilStopped)
{
    // Two components exist at once; if each forwarded events for itself, the single event below
    // would be logged twice.
    const auto a = wrap(library_device("A00001"));
    const auto b = wrap(library_device("B00001"));
    // Taking the text from an equal event keeps the library's wording out of the test.
    const std::string text = zarorv::APIEvent(Type::NotSupported, Severity::Warning).describe();

    zarorv::EventManager::GetInstance().add(Type::NotSupported, Severity::Warning);
    EXPECT_EQ(lines_saying(text), 1u);

    stop_library_event_forwarding();
    zarorv::EventManager::GetInstance().add(Type::NotSupported, Severity::Warning);
    // Still 1: the line from before the stop is kept, and the second event added none.
    EXPECT_EQ(lines_saying(text), 1u);
}

TEST_F(OrvixCommunication, ForwardingStartsAgainWithAComponentBuiltAfterTheStop)
{
    // The stop has to come before wrap, because it is the building of the component that starts
    // the forwarding again.
    stop_library_event_forwarding();
    const auto d = wrap(library_device("A00001"));
    const std::string text = zarorv::APIEvent(Type::NotSupported, Severity::Warning).describe();
    zarorv::EventManager::GetInstance().add(Type::NotSupported, Severity::Warning);
    EXPECT_EQ(lines_saying(text), 1u);
}

TEST_F(OrvixCommunication, ADisconnectionRunsOnlyTheHandleOfThatDevice)
{
    const auto library_a = library_device("A00001");
    const auto library_b = library_device("B00001");
    std::atomic<int> ran_a = 0;
    std::atomic<int> ran_b = 0;
    const auto a = wrap(library_a);
    const auto b = wrap(library_b);
    a->add_disconnect_handle([&] { ++ran_a; });
    b->add_disconnect_handle([&] { ++ran_b; });

    raise_disconnected(library_a);
    // Both counters are checked after each event, so a handle that ran for another device's
    // disconnection would show at once.
    EXPECT_EQ(ran_a, 1);
    EXPECT_EQ(ran_b, 0);
    raise_disconnected(library_b);
    EXPECT_EQ(ran_a, 1);
    EXPECT_EQ(ran_b, 1);
}

TEST_F(OrvixCommunication, ANewDisconnectHandleReplacesTheLast)
{
    std::atomic<int> first = 0;
    std::atomic<int> second = 0;
    const auto library = library_device("A00001");
    const auto d = wrap(library);
    d->add_disconnect_handle([&] { ++first; });
    d->add_disconnect_handle([&] { ++second; });

    raise_disconnected(library);
    // The first handle must not run at all: adding a handle replaces the one before it instead of
    // joining a list.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(OrvixCommunication, TheHandlesOfADestroyedDeviceNeverRun)
{
    const auto library = library_device("A00001");
    std::atomic<int> ran = 0;
    {
        const auto d = wrap(library);
        // The second handle replaces the first, and the count of 0 at the end shows that neither
        // stays registered once the device is destroyed.
        d->add_disconnect_handle([&] { ++ran; });
        d->add_disconnect_handle([&] { ++ran; });
    }
    // The library device outlives its object, as when a fresh object of a refresh is dropped.
    raise_disconnected(library);
    EXPECT_EQ(ran, 0);
}

TEST_F(OrvixCommunication, TheDeviceLosingItsLinkRunsItsHandle)
{
    // Declared first, so it outlives the registration of the handle that counts into it.
    std::atomic<int> ran = 0;
    const auto library = library_device("A00001");
    const auto d = wrap(library);
    d->add_disconnect_handle([&] { ++ran; });
    ASSERT_TRUE(d->open(ignore_status, 0));

    library->driver().unplug();
    // The loss is noticed some time after unplug returns, possibly on another thread, so the test
    // polls and the counter is atomic.
    EXPECT_TRUE(test_support::eventually([&] { return ran.load() == 1; }));
    d->close();
}

} // namespace
} // namespace zar::core

/*
 * Checks how an open device moves to a new driver that it picks by serial. The fixture opens a
 * device whose driver searches a shared list of attached devices, and the tests fill that list
 * before or during reconnect(). They then look at the driver in use, the number of searches, and
 * the state that a reconnect keeps, such as paused reads, or drops, such as online mode.
 */
#include "tests/support/device/finding_driver.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/device_test_support.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::attached_devices;
using zar::test_support::finding_driver;
using zar::test_support::test_device;
using Strings = std::vector<std::string>;

zar::devsim::device_profile withSerial(const std::string& serial)
{
    auto profile = zar::test_support::sample_profile();
    profile.serial = serial;
    return profile;
}

// An open device whose transport finds the attached devices.
class Reconnect : public testing::Test {
protected:
    void SetUp() override
    {
        auto driver = std::make_unique<finding_driver>(device->report, zar::test_support::sample_profile(), attached);
        // Taken before the move empties `driver`; the timeout test compares it with the driver
        // that is still in place.
        first = driver.get();
        device->com->driver = std::move(driver);
        ASSERT_TRUE(device->open(1, {}));
    }

    void attach(const std::string& serial) { attached->attach(withSerial(serial)); }
    int searches() { return attached->search_count(); }

    std::shared_ptr<attached_devices> attached = std::make_shared<attached_devices>();
    std::shared_ptr<test_device> device = test_device::make(zar::test_support::sample_profile(), test::noBeats);
    Driver* first = nullptr;
};

TEST_F(Reconnect, OpensANewDriverForTheDeviceWithTheSameSerial)
{
    // The wrong serial is attached first, so a reconnect that took the first device it found would
    // end up on TV1299.
    attach("TV1299");
    attach("TV1234");
    ASSERT_TRUE(device->reconnect(5s, 10ms));
    EXPECT_EQ(searches(), 1);
    ASSERT_NE(attached->newest, nullptr);
    EXPECT_EQ(device->com->driver.get(), attached->newest);
    EXPECT_TRUE(device->isOpen());
    const auto serial = device->com->getSerialNumberSync(2s);
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->serial, "TV1234");
    EXPECT_NE(device->heartbeat, nullptr);
}

TEST_F(Reconnect, KeepsPausedReadsPausedOnTheNewDriver)
{
    attach("TV1234");
    device->com->pauseReads();
    ASSERT_TRUE(device->reconnect(5s, 10ms));
    EXPECT_TRUE(device->com->readsArePaused());
    EXPECT_FALSE(device->com->getSerialNumberSync(100ms));
    device->com->resumeReads();
    EXPECT_TRUE(device->com->getSerialNumberSync(2s));
}

TEST_F(Reconnect, KeepsSearchingUntilTheDeviceComesBack)
{
    attach("XQ0001");
    // It comes back only once a search has missed it.
    std::thread comesBack([this] {
        zar::test_support::eventually([&] { return searches() >= 1; });
        attach("TV1234");
    });
    // Keep the result and join before checking it, as leaving the test with a joinable thread
    // would terminate the program.
    const bool reconnected = device->reconnect(10s, 10ms);
    comesBack.join();
    EXPECT_TRUE(reconnected);
    EXPECT_GT(searches(), 1);
}

TEST_F(Reconnect, GivesUpAfterTheTimeoutWithTheLinkClosed)
{
    // Both are near misses of TV1234, one in the last digit and one in the prefix, so nothing
    // short of the full serial may match.
    attach("TV1235");
    attach("XQ1234");
    EXPECT_FALSE(device->reconnect(200ms, 10ms));
    EXPECT_GT(searches(), 1);
    EXPECT_FALSE(device->isOpen());
    EXPECT_EQ(device->com->driver.get(), first);
}

TEST_F(Reconnect, LeavesOnlineModeFirst)
{
    ASSERT_TRUE(device->goOnline());
    attach("TV1234");
    ASSERT_TRUE(device->reconnect(5s, 10ms));
    EXPECT_FALSE(device->isOnline());
    EXPECT_EQ(device->periodicTask, nullptr);
}

} // namespace
} // namespace zarorv

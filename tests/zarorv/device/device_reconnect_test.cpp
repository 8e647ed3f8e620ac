#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/link/serial_field.hpp"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::in_process_driver;
using zar::test_support::test_device;
using Strings = std::vector<std::string>;

// The simulated devices a transport's find function reports, and the drivers made for them.
struct Attached {
    std::mutex lock;
    std::vector<zar::devsim::device_profile> devices;
    int searches = 0;
    in_process_driver* newest = nullptr;
};

// A transport whose find function reports the attached devices; its drivers reach new simulated
// devices of their profiles, as a device found again after a restart.
class FindingDriver : public in_process_driver {
public:
    FindingDriver(ReportFunction report, zar::devsim::device_profile profile, std::shared_ptr<Attached> attached)
        : in_process_driver(std::move(report), std::move(profile)), attached(std::move(attached))
    {}

    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override
    {
        return [attached = attached](std::vector<FoundDevice>& found) {
            std::lock_guard guard(attached->lock);
            ++attached->searches;
            for (const auto& profile : attached->devices) {
                FoundDevice device;
                copySerialField(device.serial, profile.serial);
                device.makeDriver = [attached, profile](ReportFunction report, orvdevice_t&) {
                    auto driver = std::make_unique<FindingDriver>(std::move(report), profile, attached);
                    attached->newest = driver.get();
                    return driver;
                };
                found.push_back(std::move(device));
            }
        };
    }

private:
    std::shared_ptr<Attached> attached;
};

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
        auto driver = std::make_unique<FindingDriver>(device->report, zar::test_support::sample_profile(), attached);
        first = driver.get();
        device->com->driver = std::move(driver);
        ASSERT_TRUE(device->open(1, {}));
    }

    void attach(const std::string& serial)
    {
        std::lock_guard guard(attached->lock);
        attached->devices.push_back(withSerial(serial));
    }
    int searches()
    {
        std::lock_guard guard(attached->lock);
        return attached->searches;
    }

    std::shared_ptr<Attached> attached = std::make_shared<Attached>();
    std::shared_ptr<test_device> device = test_device::make(zar::test_support::sample_profile(), test::noBeats);
    Driver* first = nullptr;
};

TEST_F(Reconnect, OpensANewDriverForTheDeviceWithTheSameSerial)
{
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
    std::thread comesBack([this] {
        std::this_thread::sleep_for(100ms);
        attach("TV1234");
    });
    const bool reconnected = device->reconnect(10s, 10ms);
    comesBack.join();
    EXPECT_TRUE(reconnected);
    EXPECT_GT(searches(), 1);
}

TEST_F(Reconnect, GivesUpAfterTheTimeoutWithTheLinkClosed)
{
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

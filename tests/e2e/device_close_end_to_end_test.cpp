#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <iterator>

namespace zar::e2e {
namespace {

// The threads of this process as the kernel lists them: a thread that was joined is gone from it.
size_t thread_count()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// One simulated device, opened through the client of the device-sharing service.
class DeviceCloseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto devices = finder.findAll();
        ASSERT_EQ(devices.size(), 1u);
        device = devices[0];
        threads_before_open = thread_count();
        ASSERT_TRUE(device->open(0, proceed));
    }

    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven2:X60001"}};
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};
    std::shared_ptr<zarorv::Device> device;
    size_t threads_before_open = 0;
};

TEST_F(DeviceCloseEndToEnd, CloseJoinsEveryThreadTheOpenDeviceStarted)
{
    EXPECT_GT(thread_count(), threads_before_open);
    ASSERT_TRUE(device->close());
    EXPECT_EQ(thread_count(), threads_before_open);
    EXPECT_FALSE(device->isOpen());
}

TEST_F(DeviceCloseEndToEnd, CloseEndsARequestThatWaitsForAnAnswer)
{
    // The request's answer never comes: the device sends no message of this type.
    std::promise<void> sent;
    auto waiting = std::async(std::launch::async, [this, &sent] {
        return device->com->waitForMessageSync(
            [this, &sent] {
                const bool ok = device->com->sendCommand(0xA1);
                sent.set_value();
                return ok;
            },
            std::make_shared<zarorv::MessageFilter>(zarorv::Message::Type::SPIPortKey), 10 * hang_bound);
    });
    ASSERT_EQ(sent.get_future().wait_for(hang_bound), std::future_status::ready);
    ASSERT_TRUE(device->close());
    ASSERT_EQ(waiting.wait_for(hang_bound), std::future_status::ready) << "the request outlived the link";
    EXPECT_EQ(waiting.get(), nullptr);
    EXPECT_EQ(thread_count(), threads_before_open);
}

} // namespace
} // namespace zar::e2e

#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <algorithm>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace zar::e2e {
namespace {

// The ids of this process's threads as the kernel lists them: a thread that was joined is gone.
std::set<std::string> thread_ids()
{
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

// Those of `threads` still alive.
std::set<std::string> alive(const std::set<std::string>& threads)
{
    std::set<std::string> left;
    std::ranges::set_intersection(threads, thread_ids(), std::inserter(left, left.end()));
    return left;
}

// A sanitizer may start a thread of its own when the process starts its first one (ThreadSanitizer
// does): one started and joined here keeps that thread out of those the device is seen to start.
void start_sanitizer_threads()
{
    std::thread([] {}).join();
}

// One simulated device, opened through the client of the device-sharing service.
class DeviceCloseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto devices = finder.findAll();
        ASSERT_EQ(devices.size(), 1u);
        device = devices[0];
        start_sanitizer_threads();
        const auto before = thread_ids();
        ASSERT_TRUE(device->open(0, proceed));
        std::ranges::set_difference(thread_ids(), before, std::inserter(opened_threads, opened_threads.end()));
    }

    test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
    devsim_process devsim{{"--device", "toven2:X60001"}};
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};
    std::shared_ptr<zarorv::Device> device;
    // The threads alive after the open and not before.
    std::set<std::string> opened_threads;
};

TEST_F(DeviceCloseEndToEnd, CloseJoinsEveryThreadTheOpenDeviceStarted)
{
    EXPECT_FALSE(opened_threads.empty());
    ASSERT_TRUE(device->close());
    EXPECT_EQ(alive(opened_threads), std::set<std::string>{});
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
    EXPECT_EQ(alive(opened_threads), std::set<std::string>{});
}

} // namespace
} // namespace zar::e2e

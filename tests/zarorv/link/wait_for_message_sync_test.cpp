#include "tests/support/clock/manual_clock.hpp"
#include "tests/zarorv/link/open_link.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace zarorv {
namespace {

using namespace test;
using zar::test_support::wire_record;

// Who spoke, in order: 'H' for a host write, 'D' for a piece from the device.
std::string speakers(const std::vector<wire_record>& log)
{
    std::string order;
    for (const auto& record : log)
        order += record.from_device ? 'D' : 'H';
    return order;
}

size_t hostWrites(const std::vector<wire_record>& log)
{
    const auto order = speakers(log);
    return static_cast<size_t>(std::count(order.begin(), order.end(), 'H'));
}

TEST(WaitForMessageSync, aSecondRequestLeavesOnlyAfterTheFirstReply)
{
    OpenLink<> open;
    open.driver().set_faults({.delay = {{0, 200ms}}});
    auto first = std::async(std::launch::async, [&] { return open.link().getSerialNumberSync(replyWait); });
    auto second = std::async(std::launch::async, [&] { return open.link().getSerialNumberSync(replyWait); });
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
    EXPECT_EQ(speakers(open.driver().wire_log()), "HDHD");
}

TEST(WaitForMessageSync, aSecondRequestLeavesOnlyAfterTheFirstTimedOut)
{
    OpenLink<> open;
    open.driver().set_faults({.drop = {0}});
    auto first = std::async(std::launch::async, [&] { return open.link().getSerialNumberSync(1000ms); });
    ASSERT_TRUE(eventually([&] { return hostWrites(open.driver().wire_log()) == 1; }));
    auto second = std::async(std::launch::async, [&] { return open.link().getSerialNumberSync(replyWait); });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(hostWrites(open.driver().wire_log()), 1u);
    EXPECT_FALSE(first.get());
    EXPECT_TRUE(second.get());
    EXPECT_EQ(speakers(open.driver().wire_log()), "HHD");
}

TEST(WaitForMessageSync, aFailedSendReturnsAtOnceAndLeavesNoCallback)
{
    OpenLink<ObservedLink> open;
    auto request = std::async(std::launch::async, [&] {
        return open.link().waitForMessageSync([] { return false; }, nullptr, std::chrono::hours(1));
    });
    ASSERT_EQ(request.wait_for(replyWait), std::future_status::ready);
    EXPECT_FALSE(request.get());
    EXPECT_EQ(open.link().callbackCount(), 0u);
}

TEST(WaitForMessageSync, removesItsCallbackAfterATimeoutOrAReply)
{
    OpenLink<ObservedLink> open;
    EXPECT_TRUE(open.link().getSerialNumberSync(replyWait));
    EXPECT_EQ(open.link().callbackCount(), 0u);
    open.driver().set_faults({.silent = true});
    EXPECT_FALSE(open.link().getSerialNumberSync(10ms));
    EXPECT_EQ(open.link().callbackCount(), 0u);
}

TEST(WaitForMessageSync, returnsTheMessageItsFilterPasses)
{
    OpenLink<> open;
    const auto reply = open.link().waitForMessageSync(
        [&] {
            open.driver().device_sends(main51Packet({0xC9, 0x01}));
            open.driver().device_sends(main51Packet({0xC8, 0x05}));
            return true;
        },
        std::make_shared<Main51MessageFilter>(uint8_t{0xC8}), replyWait);
    const auto main51 = std::dynamic_pointer_cast<Main51Message>(reply);
    ASSERT_TRUE(main51);
    EXPECT_EQ(main51->command, 0xC8);
    EXPECT_EQ(main51->data, (std::vector<uint8_t>{0x05}));
}

// The read loop is held in a callback, as a loaded machine may hold it, while the reply arrives and
// the request's time runs out: the reply came in time and is taken. Without the loop, or once it
// has handed on all that came, the time-out stands.
TEST(WaitForMessageSync, aReplyThatCameInTimeCountsThoughTheReadLoopIsLate)
{
    OpenLink<> open;
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::atomic<bool> held{false};
    open.link().addMessageCallback(std::make_shared<MessageCallback>(
        [&](std::shared_ptr<Message>) {
            held = true;
            released.wait();
        },
        std::make_shared<Main51MessageFilter>(uint8_t{0xC9})));
    open.driver().device_sends(main51Packet({0xC9, 0x01}));
    ASSERT_TRUE(eventually([&] { return held.load(); }));

    zar::test_support::manual_clock clock;
    auto request = std::async(std::launch::async, [&] {
        return open.link().waitForMessageSync([&] { return open.link().sendCommand(0xA1); },
                                              std::make_shared<Main51MessageFilter>(uint8_t{0xA1}), 50ms, clock);
    });
    // Checked without returning, so the loop is always let go and the request ends.
    EXPECT_TRUE(eventually([&] { return !clock.deadlines().empty(); }));
    clock.advance(50ms);
    // Past its time, the request waits for the loop to hand on what had come.
    EXPECT_TRUE(eventually([&] { return clock.has_wait_for(1000ms); }));
    EXPECT_EQ(request.wait_for(0ms), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(request.wait_for(replyWait), std::future_status::ready);
    EXPECT_TRUE(std::dynamic_pointer_cast<SerialNumberMessage>(request.get()));

    open.driver().set_faults({.silent = true});
    EXPECT_FALSE(open.link().getSerialNumberSync(10ms));
}

} // namespace
} // namespace zarorv

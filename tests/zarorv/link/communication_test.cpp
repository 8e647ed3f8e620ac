/*
 * Runs a link against a simulated device. OpenLink gives each test a link that is already open, a
 * driver that plays the device, and the events reported. Commands pass through the link to the
 * driver and arrive there asynchronously, so the tests poll with eventually. Messages come back
 * either from the driver through the read thread or straight from dispatchMessage, which has run
 * the matching callbacks by the time it returns.
 */
#include "tests/zarorv/link/open_link.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/messages/can_message.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using namespace test;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
using zar::devsim::host_command;

TEST(Communication, openingAnOpenLinkIsRefusedAndLeavesItOpen)
{
    OpenLink<> open;
    EXPECT_FALSE(open.link().open());
    EXPECT_EQ(open.events(), (std::vector<reported_event>{{Type::DeviceCurrentlyOpen, Severity::Error}}));
    EXPECT_TRUE(open.link().isOpen());
    EXPECT_TRUE(open.link().getSerialNumberSync(replyWait));
}

TEST(Communication, closingAClosedLinkIsRefused)
{
    OpenLink<> open;
    EXPECT_TRUE(open.link().close());
    EXPECT_FALSE(open.link().isOpen());
    EXPECT_FALSE(open.link().close());
    EXPECT_EQ(open.events(), (std::vector<reported_event>{{Type::DeviceCurrentlyClosed, Severity::Error}}));
}

TEST(Communication, closesALinkWhoseDeviceWentAway)
{
    OpenLink<> open;
    open.driver().unplug();
    EXPECT_TRUE(open.link().isDisconnected());
    // An unplugged link still counts as open for closing: the close succeeds and adds no event.
    EXPECT_TRUE(open.link().close());
    EXPECT_TRUE(open.events().empty());
}

TEST(Communication, opensAgainWithAFreshReadThread)
{
    OpenLink<> open;
    ASSERT_TRUE(open.link().close());
    ASSERT_TRUE(open.link().open());
    // The reply can only arrive through a running read thread, so getting the serial number shows
    // that the second open started a new one.
    const auto reply = open.link().getSerialNumberSync(replyWait);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->serial, "TV1234");
}

TEST(Communication, sendingOnAClosedLinkFailsWithAnEvent)
{
    OpenLink<> open;
    ASSERT_TRUE(open.link().close());
    EXPECT_FALSE(open.link().sendCommand(0xA1));
    EXPECT_EQ(open.events(), (std::vector<reported_event>{{Type::DeviceCurrentlyClosed, Severity::Error}}));
}

TEST(Communication, sendsCommandsWithTheirArguments)
{
    OpenLink<> open;
    EXPECT_TRUE(open.link().sendCommandByte(0x42, 0x07));
    EXPECT_TRUE(open.link().sendExtendedCommand(0x1A));
    EXPECT_TRUE(open.link().sendExtendedCommand(0x3C, {0x01, 0x02, 0x03}));
    // An extended command is command 0xF0 followed by the id and the data length, both 16-bit
    // little-endian, then the data. Id 0x3C with three bytes gives 3C 00 03 00 01 02 03.
    const std::vector<host_command> expected{
        {0x42, {0x07}},
        {0xF0, {0x1A, 0x00, 0x00, 0x00}},
        {0xF0, {0x3C, 0x00, 0x03, 0x00, 0x01, 0x02, 0x03}},
    };
    EXPECT_TRUE(eventually([&] { return open.driver().commands() == expected; }));
}

TEST(Communication, refusesExtendedDataLongerThanItsLengthField)
{
    OpenLink<> open;
    // 0x10000 bytes is one more than a 16-bit length can state; the field would wrap to 0. The
    // call has to fail before anything is written.
    EXPECT_FALSE(open.link().sendExtendedCommand(0x1A, std::vector<uint8_t>(0x10000)));
    EXPECT_TRUE(open.events().empty());
    // A command sent afterwards is the first the device sees.
    ASSERT_TRUE(open.link().sendCommand(0xBC));
    EXPECT_TRUE(eventually([&] { return !open.driver().wire_log().empty(); }));
    EXPECT_EQ(open.driver().wire_log().front().bytes, test::hex("AA 0B 06 00 BC 41"));
}

std::shared_ptr<Message> canFrame(Network::NetID id)
{
    auto frame = std::make_shared<CANMessage>();
    frame->network = Network(id);
    return frame;
}

std::shared_ptr<Message> main51Reply()
{
    auto reply = std::make_shared<Main51Message>();
    reply->command = 0xA1;
    return reply;
}

TEST(Communication, callbackWithoutFilterSeesCanFramesOnly)
{
    OpenLink<> open;
    std::vector<std::shared_ptr<Message>> seen;
    open.link().addMessageCallback(
        std::make_shared<MessageCallback>([&](std::shared_ptr<Message> m) { seen.push_back(std::move(m)); }));
    const auto frame = canFrame(Network::NetID::DWCAN_01);
    open.link().dispatchMessage(frame);
    open.link().dispatchMessage(main51Reply());
    open.link().dispatchMessage(canFrame(Network::NetID::ORVIX));
    // The ORVIX frame is a CANMessage too, so it is its network that keeps it out. Comparing
    // pointers also shows that the callback gets the dispatched object itself.
    EXPECT_EQ(seen, std::vector<std::shared_ptr<Message>>{frame});
}

TEST(Communication, callbacksRunInIdOrderUntilRemoved)
{
    OpenLink<> open;
    std::vector<int> order;
    // The Any filter is needed because a callback without a filter would not see main51Reply.
    const auto record = [&](int which) {
        return std::make_shared<MessageCallback>([&order, which](std::shared_ptr<Message>) { order.push_back(which); },
                                                 std::make_shared<MessageFilter>(Message::Type::Any));
    };
    const int first = open.link().addMessageCallback(record(1));
    const int second = open.link().addMessageCallback(record(2));
    EXPECT_LT(first, second);
    open.link().dispatchMessage(main51Reply());
    EXPECT_TRUE(open.link().removeMessageCallback(first));
    open.link().dispatchMessage(main51Reply());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST(Communication, callbackIdsAreNeverSharedBetweenLinks)
{
    OpenLink<> one;
    OpenLink<> two;
    const auto callback = std::make_shared<MessageCallback>([](std::shared_ptr<Message>) {});
    const int a = one.link().addMessageCallback(callback);
    // Counters kept per link and starting alike would make a and b equal here.
    const int b = two.link().addMessageCallback(callback);
    const int c = one.link().addMessageCallback(callback);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_LT(a, c);
}

TEST(Communication, callbackMayCloseTheLinkFromTheReadThread)
{
    OpenLink<> open;
    // Written on the read thread and polled by the test thread, hence atomic. It is set only after
    // close has returned, so isOpen can be checked as soon as it reads true.
    std::atomic<bool> closed{false};
    open.link().addMessageCallback(
        std::make_shared<MessageCallback>([&](std::shared_ptr<Message>) { closed = open.link().close(); },
                                          std::make_shared<Main51MessageFilter>(uint8_t{0xC8})));
    open.driver().device_sends(main51Packet({0xC8, 0x01}));
    ASSERT_TRUE(eventually([&] { return closed.load(); }));
    EXPECT_FALSE(open.link().isOpen());
    // The stopped thread is joined from here, and the link works again.
    ASSERT_TRUE(open.link().open());
    EXPECT_TRUE(open.link().getSerialNumberSync(replyWait));
}

} // namespace
} // namespace zarorv

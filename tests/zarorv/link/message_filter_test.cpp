/*
 * Checks which messages a filter passes and what a callback does with those that match. Each table
 * row pairs a maker for a filter with a maker for a message; one parameterised test calls both and
 * compares match() with the expected answer. Nothing is built until a row's own test runs, so no
 * two tests share a filter or a message. The tests at the end drive MessageCallback directly, with
 * no link involved.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/extended_response_filter.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/link/message_callback.hpp"
#include "zarorv/messages/can_message.hpp"
#include "zarorv/messages/extended_response_message.hpp"
#include "zarorv/messages/main51_message.hpp"
#include "zarorv/messages/read_settings_message.hpp"
#include "zarorv/messages/version_message.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace zarorv {
namespace {

using NetID = Network::NetID;
using MessageMaker = std::function<std::shared_ptr<Message>()>;
using FilterMaker = std::function<std::shared_ptr<MessageFilter>()>;

// The result is a maker, not a message, so a test that wants the frame itself calls it at once, as
// in canFrameOn(id)(). The same class is put on internal networks too, which lets rows vary the
// network alone.
MessageMaker canFrameOn(NetID id)
{
    return [id] {
        auto frame = std::make_shared<CANMessage>();
        frame->network = Network(id);
        return frame;
    };
}

// Only the command is set; the network stays what the constructor gives it. The row
// netIdRefusesOtherInternalNetwork relies on that not being READ_SETTINGS.
MessageMaker main51ReplyMaker(uint8_t command)
{
    return [command] {
        auto reply = std::make_shared<Main51Message>();
        reply->command = command;
        return reply;
    };
}

MessageMaker extendedReplyMaker(uint16_t command, int32_t response)
{
    return [=] { return std::make_shared<ExtendedResponseMessage>(command, response, std::vector<uint8_t>{}); };
}

MessageMaker versionReply()
{
    return [] { return std::make_shared<VersionMessage>(true); };
}

MessageMaker settingsReplyMaker()
{
    return [] {
        auto reply = std::make_shared<ReadSettingsMessage>();
        reply->network = Network(NetID::READ_SETTINGS);
        return reply;
    };
}

// Arguments are captured by value, so the maker stays valid after this call returns. Rows write
// uint8_t{0xFF} because a plain 0xFF would be deduced as int.
template <class Filter, class... Args>
FilterMaker filter(Args... args)
{
    return [=] { return std::make_shared<Filter>(args...); };
}

// An empty response accepts whatever response the command brings, whereas 0 is a value to compare:
// for command 0x1B, nullopt passes a reply of -4 and 0 refuses it.
FilterMaker extendedFilter(uint16_t command, std::optional<int32_t> response)
{
    return [=] {
        auto made = std::make_shared<ExtendedResponseFilter>(command);
        made->response = response;
        return made;
    };
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// characters GoogleTest allows there.
struct FilterCase {
    const char* name;
    FilterMaker makeFilter;
    MessageMaker makeMessage;
    bool passes;
};

class MessageFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MessageFilterTable, passesExactlyWhatItShould)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.makeFilter()->match(c.makeMessage()), c.passes);
}

// A filter built without arguments is narrower than one given BusFrame: a CAN frame on ORVIX is
// refused by the first and passed by the second. In Main51MessageFilter 0xFF stands for any
// command, so it passes 0xA1, but a message of another class is still refused.
INSTANTIATE_TEST_SUITE_P(
    Filters, MessageFilterTable,
    ::testing::Values(
        FilterCase{"defaultPassesCanFrame", filter<MessageFilter>(), canFrameOn(NetID::DWCAN_01), true},
        FilterCase{"defaultRefusesMain51Reply", filter<MessageFilter>(), main51ReplyMaker(0xA1), false},
        FilterCase{"defaultRefusesFrameOfInternalNetwork", filter<MessageFilter>(), canFrameOn(NetID::ORVIX), false},
        FilterCase{"defaultRefusesDeviceMessage", filter<MessageFilter>(), versionReply(), false},
        FilterCase{"typePassesItsType", filter<MessageFilter>(Message::Type::DeviceVersion), versionReply(), true},
        FilterCase{"typeRefusesOtherType", filter<MessageFilter>(Message::Type::DeviceVersion), main51ReplyMaker(0xA3),
                   false},
        FilterCase{"busTypeIncludesInternalNetwork", filter<MessageFilter>(Message::Type::BusFrame),
                   canFrameOn(NetID::ORVIX), true},
        FilterCase{"anyTypeIncludesInternalNetwork", filter<MessageFilter>(Message::Type::Any),
                   canFrameOn(NetID::ORVIX), true},
        FilterCase{"anyTypeIncludesDeviceMessage", filter<MessageFilter>(Message::Type::Any), versionReply(), true},
        FilterCase{"netIdPassesItsNetwork", filter<MessageFilter>(NetID::READ_SETTINGS), settingsReplyMaker(), true},
        FilterCase{"netIdRefusesOtherInternalNetwork", filter<MessageFilter>(NetID::READ_SETTINGS),
                   main51ReplyMaker(0xC7), false},
        FilterCase{"netIdRefusesMessageWithoutNetwork", filter<MessageFilter>(NetID::READ_SETTINGS), versionReply(),
                   false},
        FilterCase{"busNetIdPassesItsNetwork", filter<MessageFilter>(NetID::DWCAN_01), canFrameOn(NetID::DWCAN_01),
                   true},
        FilterCase{"busNetIdRefusesSameTypeOtherId", filter<MessageFilter>(NetID::DWCAN_01),
                   canFrameOn(NetID::DWCAN_02), false},
        FilterCase{"main51AnyCommand", filter<Main51MessageFilter>(uint8_t{0xFF}), main51ReplyMaker(0xA1), true},
        FilterCase{"main51ExactCommand", filter<Main51MessageFilter>(uint8_t{0xA1}), main51ReplyMaker(0xA1), true},
        FilterCase{"main51OtherCommand", filter<Main51MessageFilter>(uint8_t{0xA1}), main51ReplyMaker(0xA3), false},
        FilterCase{"main51RefusesOtherClass", filter<Main51MessageFilter>(uint8_t{0xFF}), versionReply(), false},
        FilterCase{"extendedCommand", extendedFilter(0x1B, std::nullopt), extendedReplyMaker(0x1B, -4), true},
        FilterCase{"extendedOtherCommand", extendedFilter(0x1B, std::nullopt), extendedReplyMaker(0x10, 0), false},
        FilterCase{"extendedResponse", extendedFilter(0x1B, -4), extendedReplyMaker(0x1B, -4), true},
        FilterCase{"extendedOtherResponse", extendedFilter(0x1B, 0), extendedReplyMaker(0x1B, -4), false},
        FilterCase{"extendedRefusesOtherClass", extendedFilter(0x1B, std::nullopt), main51ReplyMaker(0x1B), false}),
    caseName);

// callIfMatch answers whether the function was called, so the three answers and the counter must
// agree: one match, one call.
TEST(MessageCallback, withoutFilterSeesBusFramesOnly)
{
    int calls = 0;
    const MessageCallback callback([&](std::shared_ptr<Message>) { ++calls; });
    EXPECT_TRUE(callback.callIfMatch(canFrameOn(NetID::DWCAN_01)()));
    EXPECT_FALSE(callback.callIfMatch(main51ReplyMaker(0xA1)()));
    EXPECT_FALSE(callback.callIfMatch(canFrameOn(NetID::ORVIX)()));
    EXPECT_EQ(calls, 1);
}

// Comparing the shared pointers compares addresses, so handing over an equal copy of the message
// would fail here.
TEST(MessageCallback, handsOverTheMessageItself)
{
    const auto message = canFrameOn(NetID::DWCAN_01)();
    std::shared_ptr<Message> seen;
    MessageCallback([&](std::shared_ptr<Message> m) { seen = std::move(m); }).callIfMatch(message);
    EXPECT_EQ(seen, message);
}

// An empty function is refused in the constructor, so the mistake shows where the callback is made
// and not at the first message that matches.
TEST(MessageCallback, refusesAnEmptyFunction)
{
    EXPECT_THROW(MessageCallback(MessageCallback::Function{}), std::bad_function_call);
}

} // namespace
} // namespace zarorv

/*
 * Sends the link's synchronous requests to a simulated device and checks the decoded result, the
 * exact commands the device received and the events reported. A device profile decides what the
 * device answers, and set_faults makes it silent, slow or lossy, so good replies, odd replies and
 * timeouts all run through the same calls. Some failures only give an empty result while others
 * report an event too, and the tests pin down which is which. For client ids a small reader
 * defined here decodes the reply.
 */
#include "tests/zarorv/link/open_link.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/messages/client_id_message.hpp"

#include <future>
#include <gtest/gtest.h>

namespace zarorv {
namespace {

using namespace test;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
using zar::devsim::app_version;
using zar::devsim::device_profile;
using zar::devsim::host_command;
using zar::test_support::sample_profile;

// Takes a plain function pointer, which a lambda without captures converts to. What the device
// does without the removed data depends on the field: with no disk state it stays silent, with no
// client id it sends a reply without a body.
device_profile silentAbout(void (*forget)(device_profile&))
{
    auto profile = sample_profile();
    forget(profile);
    return profile;
}

TEST(SerialNumberRequest, readsSerialMacAndBoardSerial)
{
    OpenLink<> open;
    const auto reply = open.link().getSerialNumberSync(replyWait);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->serial, "TV1234");
    EXPECT_TRUE(reply->hasMacAddress);
    EXPECT_EQ(reply->macAddress, (std::array<uint8_t, 6>{0x02, 0x00, 0x5A, 0x12, 0x34, 0x56}));
    EXPECT_EQ(reply->pcbSerial, "PCB-0042");
    // A single request brings the serial number, the MAC address and the board serial.
    EXPECT_EQ(open.driver().commands(), (std::vector<host_command>{{0xA1, {}}}));
}

TEST(SerialNumberRequest, timesOutWithoutAnEvent)
{
    OpenLink<> open;
    open.driver().set_faults({.silent = true});
    EXPECT_FALSE(open.link().getSerialNumberSync(silenceWait));
    EXPECT_TRUE(open.events().empty());
}

TEST(SerialNumberRequest, aTimeoutOfZeroDoesNotWait)
{
    OpenLink<> open;
    // The reply is held back for 200 ms, so a call that waited for it would succeed. Zero means no
    // waiting, not waiting without a limit.
    open.driver().set_faults({.delay = {{0, 200ms}}});
    EXPECT_FALSE(open.link().getSerialNumberSync(0ms));
}

TEST(SerialNumberRequest, endsAtOnceWhenTheTransportLosesTheLink)
{
    OpenLink<> open;
    open.driver().set_faults({.silent = true});
    auto request = std::async(std::launch::async, [&] { return open.link().getSerialNumberSync(60s); });
    // Pulls the plug only after the device has seen the command, so the loss hits a request that
    // is already waiting.
    ASSERT_TRUE(eventually([&] { return !open.driver().commands().empty(); }));
    open.driver().unplug();
    // The request itself may take 60 s, so being ready within replyWait shows that the lost link
    // ended it.
    ASSERT_EQ(request.wait_for(replyWait), std::future_status::ready);
    EXPECT_FALSE(request.get());
}

TEST(SerialNumberRequest, failsAtOnceOnAClosedLink)
{
    OpenLink<> open;
    ASSERT_TRUE(open.link().close());
    // With a limit of one hour, only a check before the wait can bring the call back in time.
    // Unlike a timeout, a closed link is reported as an event.
    auto request =
        std::async(std::launch::async, [&] { return open.link().getSerialNumberSync(std::chrono::hours(1)); });
    ASSERT_EQ(request.wait_for(replyWait), std::future_status::ready);
    EXPECT_FALSE(request.get());
    EXPECT_EQ(open.events(), (std::vector<reported_event>{{Type::DeviceCurrentlyClosed, Severity::Error}}));
}

struct VersionsCase {
    const char* name;
    std::vector<std::optional<app_version>> mainVersions;
    std::optional<app_version> furtherVersion;
    // The outer optional is empty when the request as a whole gives nothing; an empty inner one
    // stands for a chip that is absent.
    std::optional<std::vector<std::optional<DeviceAppVersion>>> expected;
    std::vector<uint8_t> commands;
};

class VersionsRequest : public ::testing::TestWithParam<VersionsCase> {};

TEST_P(VersionsRequest, combinesBothReplies)
{
    const auto& c = GetParam();
    auto profile = sample_profile();
    profile.versions = c.mainVersions;
    profile.further_version = c.furtherVersion;
    OpenLink<> open(profile);
    // Without a further version the second request runs out its time, which the first reply must beat.
    EXPECT_EQ(open.link().getVersionsSync(c.furtherVersion ? replyWait : 500ms), c.expected);
    // Only the command numbers are compared: 0xA3 asks for the main version, 0xA9 for the further
    // one.
    std::vector<uint8_t> sent;
    for (const auto& command : open.driver().commands())
        sent.push_back(command.command);
    EXPECT_EQ(sent, c.commands);
}

// The main reply must have exactly one entry. With two or none the request gives up and never
// sends 0xA9, while an entry for an absent chip counts and keeps its place in the list. A missing
// further reply costs only its own entry.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionsRequest,
    ::testing::Values(VersionsCase{"mainAndFurther",
                                   {app_version{4, 2}},
                                   app_version{3, 7},
                                   std::vector<std::optional<DeviceAppVersion>>{DeviceAppVersion{4, 2},
                                                                                DeviceAppVersion{3, 7}},
                                   {0xA3, 0xA9}},
                      VersionsCase{"noFurtherReplyKeepsTheMainVersion",
                                   {app_version{4, 2}},
                                   std::nullopt,
                                   std::vector<std::optional<DeviceAppVersion>>{DeviceAppVersion{4, 2}},
                                   {0xA3, 0xA9}},
                      VersionsCase{"absentMainChip",
                                   {std::nullopt},
                                   app_version{3, 7},
                                   std::vector<std::optional<DeviceAppVersion>>{std::nullopt, DeviceAppVersion{3, 7}},
                                   {0xA3, 0xA9}},
                      VersionsCase{"twoMainEntriesGiveNothing",
                                   {app_version{4, 2}, app_version{1, 0}},
                                   app_version{3, 7},
                                   std::nullopt,
                                   {0xA3}},
                      VersionsCase{"noMainEntryGivesNothing", {}, app_version{3, 7}, std::nullopt, {0xA3}}),
    caseName);

TEST(VersionsRequestWithoutReply, givesNothing)
{
    OpenLink<> open;
    // Loses the reply to the first request, after which the second must not be sent.
    open.driver().set_faults({.drop = {0}});
    EXPECT_FALSE(open.link().getVersionsSync(silenceWait));
    EXPECT_EQ(open.driver().commands(), (std::vector<host_command>{{0xA3, {}}}));
}

// The settings reply as the link hands it on: version 5, four header bytes, the block.
std::vector<uint8_t> settingsReply(const std::vector<uint8_t>& block)
{
    // The version takes the first two bytes, low byte first.
    std::vector<uint8_t> reply{0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
    reply.insert(reply.end(), block.begin(), block.end());
    return reply;
}

struct SettingsCase {
    const char* name;
    uint8_t response;
    bool succeeds;
    std::vector<reported_event> events;
};

class SettingsRequest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsRequest, followsTheResponseCode)
{
    const auto& c = GetParam();
    auto profile = sample_profile();
    profile.settings_response = c.response;
    OpenLink<> open(profile);
    // Starts with a stray byte, so the comparison below also shows that the reply replaces old
    // content and is not appended to it.
    std::vector<uint8_t> data{0xEE};
    EXPECT_EQ(open.link().getSettingsSync(data, replyWait), c.succeeds);
    EXPECT_EQ(open.events(), c.events);
    EXPECT_EQ(open.driver().commands(), (std::vector<host_command>{{0xC7, {0x00, 0x00, 0x00, 0x01, 0x00, 0x01}}}));
    if (c.response == 0) {
        EXPECT_EQ(data, settingsReply(sample_profile().settings));
    }
}

// Code 7 still counts as a successful read and only adds an info event; code 3 fails with an error
// event.
INSTANTIATE_TEST_SUITE_P(
    Responses, SettingsRequest,
    ::testing::Values(SettingsCase{"read", 0, true, {}},
                      SettingsCase{"defaultsApplied", 7, true, {{Type::SettingsDefaultsUsed, Severity::Info}}},
                      SettingsCase{"failed", 3, false, {{Type::SettingsReadError, Severity::Error}}}),
    caseName);

TEST(SettingsRequestWithoutReply, failsWithoutAnEvent)
{
    OpenLink<> open;
    open.driver().set_faults({.silent = true});
    std::vector<uint8_t> data;
    EXPECT_FALSE(open.link().getSettingsSync(data, silenceWait));
    // A missing reply reports nothing here, whereas a reply with a failure code does.
    EXPECT_TRUE(open.events().empty());
}

// A link on which a plain raw message on READ_SETTINGS answers the settings request.
class WrongSettingsClassLink : public Communication {
public:
    using Communication::Communication;
    // The task calls dispatchMessage on this object, so it has to finish before the object is
    // taken apart. valid() covers a link that never sent a command, as waiting on an empty future
    // is not allowed.
    ~WrongSettingsClassLink() override
    {
        if (answer.valid())
            answer.wait();
    }

    // Nothing reaches the driver. Returning true makes the request go on to wait for its reply.
    bool sendCommand(uint8_t, std::vector<uint8_t>) override
    {
        // From another thread: the request holds its lock while it sends.
        answer = std::async(std::launch::async, [this] {
            dispatchMessage(
                std::make_shared<RawMessage>(Network(Network::NetID::READ_SETTINGS), std::vector<uint8_t>{0}));
        });
        return true;
    }

    // Has to be a member: the future of std::async waits in its destructor, so a discarded one
    // would block sendCommand until the dispatch is done, while the request still holds its lock.
    std::future<void> answer;
};

TEST(SettingsRequestWithWrongReply, reportsAnUnknownError)
{
    OpenLink<WrongSettingsClassLink> open;
    std::vector<uint8_t> data;
    EXPECT_FALSE(open.link().getSettingsSync(data, replyWait));
    // The message has the right network but the wrong class, so it ends the wait and is reported
    // as an error instead of running into the timeout.
    EXPECT_EQ(open.events(), (std::vector<reported_event>{{Type::UnknownError, Severity::Error}}));
}

TEST(ComponentVersionsRequest, readsEveryComponent)
{
    OpenLink<> open;
    const auto versions = open.link().getComponentVersionsSync(replyWait);
    ASSERT_TRUE(versions);
    EXPECT_EQ(*versions,
              (std::vector<ComponentVersion>{{true, 0x11, 2, 0x83, 0x00010203, 0xDEADBEEF}, {true, 0, 0, 0x84, 7, 0}}));
    // 1A 00 is the extended command and 00 00 its length, both low byte first.
    EXPECT_EQ(open.driver().commands(), (std::vector<host_command>{{0xF0, {0x1A, 0x00, 0x00, 0x00}}}));
}

TEST(ComponentVersionsRequest, givesNothingWithoutReply)
{
    // Without components the device does not answer this request at all.
    OpenLink<> open(silentAbout([](device_profile& p) { p.components.clear(); }));
    EXPECT_FALSE(open.link().getComponentVersionsSync(silenceWait));
}

TEST(LogicalDiskInfoRequest, readsTheDiskState)
{
    OpenLink<> open;
    const auto reply = open.link().getLogicalDiskInfoSync(replyWait);
    // Stops the test here, since the lines below dereference the reply.
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->connected);
    EXPECT_EQ(reply->value3, 3u);
    EXPECT_EQ(open.driver().commands(), (std::vector<host_command>{{0xBB, {}}}));
}

TEST(LogicalDiskInfoRequest, givesNothingWithoutReply)
{
    OpenLink<> open(silentAbout([](device_profile& p) { p.disk.reset(); }));
    EXPECT_FALSE(open.link().getLogicalDiskInfoSync(silenceWait));
}

// Stands in for the protobuf reply reader: a ClientId body, if any, after the extended header and
// the ProtoHeader, each behind a one-byte length.
std::shared_ptr<Message> readClientIdReply(wire::Bytes payload, const ReportFunction&)
{
    // Four bytes of extended header, a length byte at index 4, the ProtoHeader and the body's
    // length byte make 6 + payload[4] bytes before the body. The first test guards the read of
    // payload[4] in the second.
    if (payload.size() < 5 || payload.size() < 6u + payload[4])
        return nullptr;
    auto message = std::make_shared<ClientIdMessage>();
    const auto body = payload.subspan(6u + payload[4]);
    // An empty body is a valid reply without an id, unlike the null above, which means an
    // unreadable one.
    if (body.empty())
        return message;
    uint32_t id = 0;
    // Skips the field tag in byte 0, then joins groups of 7 bits with the lowest first: B4 24
    // gives 0x34 | (0x24 << 7) = 0x1234.
    for (size_t i = 1, shift = 0; i < body.size(); ++i, shift += 7)
        id |= static_cast<uint32_t>(body[i] & 0x7F) << shift;
    message->clientId = id;
    return message;
}

MessageReaders withClientIdReader()
{
    // Replaces only the protobuf reader; the other messages are still read by the standard ones.
    auto readers = MessageReaders::standard();
    readers.protobuf = readClientIdReply;
    return readers;
}

TEST(ClientIdRequest, sendsTheHeaderAloneAndReadsTheId)
{
    OpenLink<> open(sample_profile(), withClientIdReader());
    EXPECT_EQ(open.link().getClientIDSync(), 0x1234u);
    // 41 00 is the extended command and 09 00 the length of what follows: one length byte (08) and
    // the 8 bytes of ProtoHeader. No body comes after it.
    EXPECT_EQ(open.driver().commands(),
              (std::vector<host_command>{{0xF0, test::hex("41 00 09 00 08 08 04 10 01 18 01 20 01")}}));
    EXPECT_TRUE(open.events().empty());
}

TEST(ClientIdRequest, aReplyWithoutIdGivesNone)
{
    OpenLink<> open(silentAbout([](device_profile& p) { p.client_id.reset(); }), withClientIdReader());
    EXPECT_EQ(open.link().getClientIDSync(), std::nullopt);
    // The result is the same as for a missing reply; only the absence of an event tells the two
    // apart.
    EXPECT_TRUE(open.events().empty());
}

TEST(ClientIdRequest, reportsAMissingReply)
{
    OpenLink<> open(sample_profile(), withClientIdReader());
    open.driver().set_faults({.silent = true});
    // The call takes no timeout, so this test lasts as long as the request's own limit.
    EXPECT_EQ(open.link().getClientIDSync(), std::nullopt);
    EXPECT_EQ(open.events(), (std::vector<reported_event>{{Type::NoResponseFound, Severity::Error}}));
}

} // namespace
} // namespace zarorv

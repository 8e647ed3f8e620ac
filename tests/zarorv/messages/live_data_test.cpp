/*
 * Pins the byte layout of live data requests, the numbering of their handles and the decoding of
 * the replies. Requests go through writeLiveData and replies through readLiveData, with a recorder
 * in each fixture catching the events they report. Handles are tested on their own LiveDataHandles
 * objects, including the wrap at the top of the 32-bit range and use from several threads.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/messages/live_data_handles.hpp"
#include "zarorv/messages/live_data_replies.hpp"
#include "zarorv/messages/live_data_requests.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<test::ReportRecorder::Entry>;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

class LiveDataTest : public testing::Test {
protected:
    Bytes write(const LiveDataMessage& message)
    {
        Bytes out;
        const bool written = writeLiveData(message, out, recorder.function());
        // Success and output must agree: a refused request leaves the buffer empty, which lets the
        // tests recognise a refusal by an empty result.
        EXPECT_EQ(written, !out.empty());
        return out;
    }

    // take() returns the collected events and empties the list, so a later check sees just what
    // came after the previous one.
    test::ReportRecorder recorder;
};

TEST_F(LiveDataTest, ClearAllAndUnsubscribeBodies)
{
    LiveDataMessage clearAll;
    clearAll.command = LiveDataCommand::ClearAll;
    // The handle must not reach the wire: the last four bytes of the expected body are zero, not
    // 4D.
    clearAll.handle = 77;
    EXPECT_EQ(hex(write(clearAll)), "0B 16 00 F0 35 00 0C 00 01 00 00 00 04 00 00 00 00 00 00 00");

    LiveDataMessage unsubscribe;
    unsubscribe.command = LiveDataCommand::Unsubscribe;
    unsubscribe.handle = 7;
    EXPECT_EQ(hex(write(unsubscribe)), "0B 16 00 F0 35 00 0C 00 01 00 00 00 02 00 00 00 07 00 00 00");
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(LiveDataTest, SubscribeAndSetValuesBodies)
{
    LiveDataSubscribeMessage subscribe;
    subscribe.handle = 5;
    subscribe.parameter1 = 0x11;
    subscribe.parameter2 = 0x22;
    // A signal takes 14 bytes, one 16-bit and three 32-bit numbers, low byte first. With the 24
    // bytes from version to second parameter that makes 38, the 26 at byte 6; the 30 at byte 1 is
    // the whole size of 46 plus 2.
    subscribe.signals = {{0x0102, 3, 4, 5}};
    EXPECT_EQ(hex(write(subscribe)), "0B 30 00 F0 35 00 26 00 "
                                     "01 00 00 00 01 00 00 00 05 00 00 00 01 00 00 00 11 00 00 00 22 00 00 00 "
                                     "02 01 03 00 00 00 04 00 00 00 05 00 00 00");

    LiveDataSetValuesMessage set;
    set.handle = 9;
    // An entry takes 26 bytes: the 14 of the signal, the value's size 08 00, the eight value bytes
    // and two zero bytes.
    set.values = {{{0x0102, 3, 4, 5}, 0x1122334455667788}};
    EXPECT_EQ(hex(write(set)), "0B 34 00 F0 35 00 2A 00 "
                               "01 00 00 00 05 00 00 00 09 00 00 00 01 00 00 00 "
                               "02 01 03 00 00 00 04 00 00 00 05 00 00 00 08 00 88 77 66 55 44 33 22 11 00 00");
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(LiveDataTest, ARequestWithoutAHandleIsSentWithANewOne)
{
    LiveDataSubscribeMessage subscribe;
    subscribe.signals = {{}};
    const auto first = write(subscribe);
    const auto second = write(subscribe);
    // 46 bytes also confirm that the braces above made exactly one default signal.
    ASSERT_EQ(first.size(), 46u);
    // The handle sits at byte 16, behind the 8-byte prefix, the version and the command.
    const uint32_t firstHandle = wire::loadU32(&first[16]);
    EXPECT_NE(firstHandle, 0u);
    EXPECT_NE(wire::loadU32(&second[16]), firstHandle);
    // The new handle goes into the bytes only; the caller's message stays as it was, which is why
    // the second write draws another one.
    EXPECT_EQ(subscribe.handle, 0u);
}

TEST_F(LiveDataTest, RefusedRequests)
{
    struct Case {
        const char* name;
        std::shared_ptr<LiveDataMessage> message;
        Type event;
    };
    // The command says subscribe, but the base class has no signal list to write.
    auto plainSubscribe = std::make_shared<LiveDataMessage>();
    plainSubscribe->command = LiveDataCommand::Subscribe;
    auto values = std::make_shared<LiveDataMessage>();
    values->command = LiveDataCommand::Values;
    auto status = std::make_shared<LiveDataMessage>();
    auto tooMany = std::make_shared<LiveDataSetValuesMessage>();
    // 16 + 26 * 2520 = 65536, one more than a 16-bit length can hold; 2519 entries give 65510 and
    // still fit.
    tooMany->values.resize(2520);
    const Case cases[] = {
        {"subscribe without signals", std::make_shared<LiveDataSubscribeMessage>(), Type::LiveDataInvalidArgument},
        {"set without values", std::make_shared<LiveDataSetValuesMessage>(), Type::LiveDataInvalidArgument},
        {"subscribe of the base class", plainSubscribe, Type::LiveDataInvalidArgument},
        {"values", values, Type::LiveDataInvalidCommand},
        {"status", status, Type::LiveDataInvalidCommand},
        {"more values than a packet holds", tooMany, Type::MessageTooLong},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(write(*c.message).empty()) << c.name;
        EXPECT_EQ(recorder.take(), (Entries{{c.event, Severity::Error}})) << c.name;
    }

    auto most = std::make_shared<LiveDataSetValuesMessage>();
    most->values.resize(2519);
    // A handle of its own keeps this request from drawing a new one.
    most->handle = 1;
    EXPECT_EQ(write(*most).size(), 8u + 16 + 26 * 2519);
}

TEST(LiveDataHandles, CountFromOneAndWrapAfter0xFFFFFFFEWithAnEvent)
{
    LiveDataHandles fresh;
    EXPECT_EQ(fresh.next(), 1u);
    EXPECT_EQ(fresh.next(), 2u);

    // The wrap's error becomes this thread's last error; start from a known one.
    auto& events = EventManager::GetInstance();
    events.add(Type::UnknownError, Severity::Error);
    // The constructor takes the last handle already used, so the next one is this value plus one.
    LiveDataHandles nearEnd(0xFFFFFFFD);
    EXPECT_EQ(nearEnd.next(), 0xFFFFFFFEu);
    // Reaching 0xFFFFFFFE is still normal and reports nothing; the event comes with the step after
    // it, which skips 0xFFFFFFFF and 0 and lands on 1.
    EXPECT_EQ(events.getLastError()->getType(), Type::UnknownError);
    EXPECT_EQ(nearEnd.next(), 1u);
    EXPECT_EQ(events.getLastError()->getType(), Type::LiveDataInvalidHandle);
    EXPECT_EQ(nearEnd.next(), 2u);
}

TEST(LiveDataHandles, ThreadsNeverShareAHandleAcrossTheWrap)
{
    // 400 handles are drawn from here: the first 200 end at 0xFFFFFFFE and the other 200 run from
    // 1 to 200, so the wrap falls in the middle of the contention.
    LiveDataHandles handles(0xFFFFFFFE - 200);
    constexpr int threads = 4;
    constexpr int perThread = 100;
    // Sized before the threads start, so each worker appends to its own inner vector without a
    // lock.
    std::vector<std::vector<uint32_t>> taken(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                taken[t].push_back(handles.next());
        });
    // The lists may be read only after every worker has ended.
    for (auto& worker : workers)
        worker.join();
    std::set<uint32_t> all;
    for (const auto& list : taken)
        all.insert(list.begin(), list.end());
    // The set folds duplicates, so a full 400 means that no handle was given out twice.
    EXPECT_EQ(all.size(), size_t{threads * perThread});
    EXPECT_EQ(all.count(0), 0u);
    EXPECT_EQ(all.count(0xFFFFFFFF), 0u);
    EXPECT_EQ(*all.begin(), 1u);
}

class LiveDataReaderTest : public testing::Test {
protected:
    std::shared_ptr<LiveDataMessage> read(const Bytes& payload) { return readLiveData(payload, recorder.function()); }

    test::ReportRecorder recorder;
};

TEST_F(LiveDataReaderTest, StatusReply)
{
    // After the four leading bytes come five 32-bit numbers: version 1, command 0, handle 7, the
    // command being answered (4) and the status 2.
    const auto message = read(hex("35 00 14 00 01 00 00 00 00 00 00 00 07 00 00 00 04 00 00 00 02 00 00 00"));
    const auto status = std::dynamic_pointer_cast<LiveDataStatusMessage>(message);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->type, Message::Type::LiveData);
    EXPECT_EQ(status->network.getNetID(), Network::NetID::EXTENDED_COMMAND);
    EXPECT_EQ(status->command, LiveDataCommand::Status);
    EXPECT_EQ(status->handle, 7u);
    EXPECT_EQ(status->requestedCommand, LiveDataCommand::ClearAll);
    EXPECT_EQ(status->status, 2u);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(LiveDataReaderTest, ValuesReply)
{
    const auto message = read(hex("35 00 2C 00 01 00 00 00 03 00 00 00 07 00 00 00 02 00 00 00 "
                                  "01 00 00 00 00 00 00 00 0A 00 00 00 "
                                  "02 00 00 00 00 00 00 80 0B 00 00 00"));
    const auto values = std::dynamic_pointer_cast<LiveDataValueMessage>(message);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->command, LiveDataCommand::Values);
    // Each value is a 64-bit number followed by a 32-bit one; the second entry sets the top bit to
    // show that the full width survives.
    EXPECT_EQ(values->values, (std::vector<LiveDataValue>{{1, 10}, {0x8000000000000002, 11}}));
}

TEST_F(LiveDataReaderTest, RefusalsAndTheirEvents)
{
    struct Case {
        const char* name;
        const char* payload;
        Entries reports;
    };
    // Too few bytes, a wrong version and a wrong command each report an error. A reply that passes
    // those checks but is cut short, lacks its count or promises two values and brings one is
    // dropped without an event.
    const Case cases[] = {
        {"below 16 bytes",
         "35 00 0B 00 01 00 00 00 00 00 00 00 07 00 00",
         {{Type::RequiredParameterNull, Severity::Error}}},
        {"other version",
         "35 00 0C 00 02 00 00 00 00 00 00 00 07 00 00 00",
         {{Type::LiveDataVersionMismatch, Severity::Error}}},
        {"other command",
         "35 00 0C 00 01 00 00 00 01 00 00 00 07 00 00 00",
         {{Type::LiveDataInvalidCommand, Severity::Error}}},
        {"status cut short", "35 00 13 00 01 00 00 00 00 00 00 00 07 00 00 00 04 00 00 00 02 00 00", {}},
        {"values without a count", "35 00 0C 00 01 00 00 00 03 00 00 00 07 00 00 00", {}},
        {"more values than sent",
         "35 00 1C 00 01 00 00 00 03 00 00 00 07 00 00 00 02 00 00 00 "
         "01 00 00 00 00 00 00 00 0A 00 00 00",
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read(hex(c.payload))) << c.name;
        EXPECT_EQ(recorder.take(), c.reports) << c.name;
    }
}

} // namespace
} // namespace zarorv

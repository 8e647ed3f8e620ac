/*
 * Runs a one-channel link against a simulated device that wraps its traffic in channel records.
 * Bytes given to device_sends travel through the link's reader and decoder and arrive as messages
 * in a callback, which RecordLink stores under a mutex. Delivery is asynchronous, so tests poll
 * with eventually() before they look at the results. In the other direction the driver's
 * wire_log() shows what the link wrote.
 */
#include "devsim/wire/channel_records.hpp"
#include "tests/zarorv/link/open_link.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/multi_channel_communication.hpp"
#include "zarorv/messages/memory_messages.hpp"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace zarorv {
namespace {

using namespace test;
using zar::devsim::byte_vector;

zar::devsim::device_profile recordProfile()
{
    auto profile = zar::test_support::sample_profile();
    profile.channel_records = true;
    return profile;
}

// The one-channel link the QUIM and KRILON make.
class OneChannelLink : public MultiChannelCommunication {
public:
    // The channel count is fixed at 1 here, so code that builds links of different classes the
    // same way, as OpenLink does through sim_link, need not pass it.
    OneChannelLink(ReportFunction report, std::unique_ptr<Driver> driver, PacketizerFactory makePacketizer,
                   std::unique_ptr<Encoder> encoder, std::unique_ptr<Decoder> decoder)
        : MultiChannelCommunication(std::move(report), std::move(driver), std::move(makePacketizer), std::move(encoder),
                                    std::move(decoder), 1)
    {}
};

// The base constructor has already opened the link when the callback is added, so the list holds
// only what arrives after that. Tests send their bytes once the object is complete.
struct RecordLink : OpenLink<OneChannelLink> {
    RecordLink() : OpenLink(recordProfile())
    {
        link().addMessageCallback(std::make_shared<MessageCallback>(
            [this](std::shared_ptr<Message> message) {
                // The link may deliver while the test thread is going through the list in
                // received().
                std::lock_guard guard(lock);
                messages.push_back(std::move(message));
            },
            everything()));
    }
    // The mutex and the list are destroyed before the base that holds the link. Closing first
    // stops delivery, so no late message reaches members that are gone.
    ~RecordLink() { link().close(); }

    // A callback without a filter sees bus frames only; replies such as Main51Message and raw
    // memory records need this wider one.
    static std::shared_ptr<MessageFilter> everything()
    {
        auto filter = std::make_shared<MessageFilter>(Message::Type::Any);
        filter->includeInternalInAny = true;
        return filter;
    }

    // Picks messages by their class, in order of arrival. The result is a copy made under the
    // lock, so it stays valid while more messages come in.
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> received()
    {
        std::lock_guard guard(lock);
        std::vector<std::shared_ptr<Kind>> found;
        for (const auto& message : messages) {
            if (auto kind = std::dynamic_pointer_cast<Kind>(message))
                found.push_back(kind);
        }
        return found;
    }

    std::mutex lock;
    std::vector<std::shared_ptr<Message>> messages;
};

// The event manager is shared by the whole process, so callers take a count beforehand and compare
// with it instead of expecting a fixed number.
size_t failedReads()
{
    const auto events = EventManager::GetInstance().getEvents();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const APIEvent& event) {
        return event.getType() == APIEvent::Type::FailedToRead;
    }));
}

// A full round trip: the request and its answer both cross the wire as records. A null result
// means no answer within replyWait, and must end the test before the pointer is used.
TEST(MultiChannelCommunication, answersRequestsThroughRecords)
{
    RecordLink open;
    const auto serial = open.link().getSerialNumberSync(replyWait);
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->serial, "TV1234");
}

TEST(MultiChannelCommunication, sendsEachPacketAsOneRecord0x20)
{
    RecordLink open;
    const byte_vector packet{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(open.link().writeBytes(packet));
    ASSERT_TRUE(eventually([&] { return !open.driver().wire_log().empty(); }));
    // The record is 0x20, the length in two bytes with the low one first, then the packet
    // unchanged: ten bytes give 0A 00 and 13 bytes in all.
    EXPECT_EQ(open.driver().wire_log().front().bytes, hex("20 0A 00 00 01 02 03 04 05 06 07 08 09"));
}

TEST(MultiChannelCommunication, refusesAPacketNoRecordLengthCanSay)
{
    RecordLink open;
    // 0x10000 is 65536, one more than a two-byte length can hold. The packet is refused as a whole
    // and nothing of it goes out.
    EXPECT_FALSE(open.link().writeBytes(byte_vector(0x10000, 0)));
    EXPECT_TRUE(open.driver().wire_log().empty());
}

TEST(MultiChannelCommunication, dispatchesAMemoryReadRecordAsAMessageOnNetwork23)
{
    RecordLink open;
    // Lead byte 0x52, length 3, then the data. The data begins with 0xAA, which would start a
    // packet in a packet stream, but here it must come through as plain content.
    open.driver().device_sends(hex("52 03 00 AA BB CC"));
    ASSERT_TRUE(eventually([&] { return !open.received<OrvReadMemorySDMessage>().empty(); }));
    const auto message = open.received<OrvReadMemorySDMessage>().front();
    EXPECT_EQ(message->type, Message::Type::RawMessage);
    EXPECT_EQ(message->network.getNetID(), Network::NetID::ORV_MEMORY_SD_READ);
    EXPECT_EQ(message->data, hex("AA BB CC"));
}

TEST(MultiChannelCommunication, dropsRecordsOfOtherChannelsAndReadsOn)
{
    RecordLink open;
    const auto mainPacket = main51Packet({0x42});
    // The lead bytes do not share one header shape. Taking 01 02 after 50 as a length would claim
    // 0x0201 = 513 bytes, and 55 66 after 11 would claim 26197; either would swallow the MAIN51
    // packet that follows.
    byte_vector stream = hex("31 02 00 01 02 11 55 66 50 01 02 03 04 01 00 09");
    const auto records = zar::devsim::channel0_records(mainPacket);
    stream.insert(stream.end(), records.begin(), records.end());
    open.driver().device_sends(stream);
    ASSERT_TRUE(eventually([&] { return !open.received<Main51Message>().empty(); }));
    EXPECT_EQ(open.received<Main51Message>().size(), 1u);
}

TEST(MultiChannelCommunication, aLongPacketAcrossRecordsDoesNotStallTheLink)
{
    RecordLink open;
    byte_vector data(4096);
    // Steps of 7 run through all 256 byte values before repeating, so a lost or doubled byte at a
    // record's edge shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    const auto longPacket = zar::devsim::extended_packet(data);
    byte_vector stream;
    // Cutting every 1000 bytes gives at least five records, whose edges have nothing to do with
    // the packet's own framing. The last piece takes what is left.
    for (size_t at = 0; at < longPacket.size(); at += 1000) {
        const byte_vector piece(longPacket.begin() + static_cast<ptrdiff_t>(at),
                                longPacket.begin() + static_cast<ptrdiff_t>(std::min(at + 1000, longPacket.size())));
        const auto record = zar::devsim::channel0_records(piece);
        stream.insert(stream.end(), record.begin(), record.end());
    }
    open.driver().device_sends(stream);
    open.driver().device_sends(zar::devsim::channel0_records(main51Packet({0x42})));

    ASSERT_TRUE(eventually([&] { return !open.received<Main51Message>().empty(); }));
    const auto disk = open.received<DiskDataMessage>();
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(disk.front()->data, data);
}

TEST(MultiChannelCommunication, reportsUnknownBytesOnlyAfterTheFirstDelivery)
{
    RecordLink open;
    const size_t before = failedReads();
    // The MAIN51 packet behind each stray byte serves as a marker: once it has arrived, the 07
    // before it has been dealt with and the count can be read.
    open.driver().device_sends(hex("07"));
    open.driver().device_sends(zar::devsim::channel0_records(main51Packet({0x42})));
    ASSERT_TRUE(eventually([&] { return open.received<Main51Message>().size() == 1; }));
    EXPECT_EQ(failedReads(), before);

    open.driver().device_sends(hex("07"));
    open.driver().device_sends(zar::devsim::channel0_records(main51Packet({0x43})));
    ASSERT_TRUE(eventually([&] { return open.received<Main51Message>().size() == 2; }));
    EXPECT_EQ(failedReads(), before + 1);
}

TEST(MultiChannelCommunication, closesPromptlyWhileTheDeviceIsSilent)
{
    RecordLink open;
    // Closing on another thread lets the test put a limit on it: the future is ready only if
    // close() returned within replyWait.
    auto closed = std::async(std::launch::async, [&] { return open.link().close(); });
    ASSERT_EQ(closed.wait_for(replyWait), std::future_status::ready);
    EXPECT_TRUE(closed.get());
    EXPECT_TRUE(open.link().open()); // the fixture closes it again
}

TEST(MultiChannelCommunication, aRecordCutOffByACloseDoesNotSpoilTheNextOpen)
{
    RecordLink open;
    // The header claims 0x40 = 64 bytes and only two follow. If the reader kept that state over
    // the close, it would take the next 62 bytes, the start of the serial number's reply, for the
    // rest of this record.
    open.driver().device_sends(hex("21 40 00 01 02"));
    const auto& received = open.driver().readBuffer;
    ASSERT_TRUE(eventually([&] { return received.written() == 5 && received.size() == 0; })); // taken by the reader
    ASSERT_TRUE(open.link().close());
    ASSERT_TRUE(open.link().open());
    const auto serial = open.link().getSerialNumberSync(replyWait);
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->serial, "TV1234");
}

} // namespace
} // namespace zarorv

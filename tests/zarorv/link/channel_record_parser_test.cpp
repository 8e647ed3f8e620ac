/*
 * Feeds byte streams to ChannelRecordParser and checks the records that come out. The caller owns
 * the byte queue and calls next() until it gives nothing; the parser takes a finished record off
 * the front and leaves an incomplete one for a later call. The table of streams is run with a cut
 * at every position, since a transport may deliver a record in pieces.
 */
#include "zarorv/link/channel_record_parser.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using Bytes = std::vector<uint8_t>;

// A copy of the parser's item with an equality of its own, so that whole lists can be compared.
struct Parsed {
    bool unknownByte;
    uint8_t recordByte;
    Bytes payload;

    bool operator==(const Parsed&) const = default;
};

std::vector<Parsed> drain(ChannelRecordParser& parser, std::deque<uint8_t>& queue)
{
    std::vector<Parsed> items;
    // The loop ends on a missing item, not on an empty payload, so records of length 0 are
    // collected too.
    while (auto item = parser.next(queue))
        items.push_back({item->unknownByte, item->recordByte, item->payload});
    return items;
}

// The stream fed in two pieces, cut after `split` bytes.
std::vector<Parsed> parseSplit(const Bytes& stream, size_t split)
{
    // One parser serves both pieces, so whatever it remembers about a cut record has to carry over
    // to the second.
    ChannelRecordParser parser;
    std::deque<uint8_t> queue(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(split));
    auto items = drain(parser, queue);
    queue.insert(queue.end(), stream.begin() + static_cast<ptrdiff_t>(split), stream.end());
    const auto rest = drain(parser, queue);
    items.insert(items.end(), rest.begin(), rest.end());
    EXPECT_TRUE(queue.empty());
    return items;
}

struct RecordCase {
    std::string name;
    Bytes stream;
    std::vector<Parsed> expected;
};

// 0x21 and 0x31 are followed by a two-byte length, low byte first, so 03 00 means 3 bytes. 0x50
// and 0x61 have four more bytes before the length, 0x52 has none, and 0x11 always carries two
// bytes without a length. An unknown byte becomes an item of its own, and parsing goes on right
// after it.
const std::vector<RecordCase> recordCases{
    {"channel 0", {0x21, 0x03, 0x00, 0xAA, 0xBB, 0xCC}, {{false, 0x21, {0xAA, 0xBB, 0xCC}}}},
    {"addressed", {0x50, 0x01, 0x02, 0x03, 0x04, 0x02, 0x00, 0x11, 0x22}, {{false, 0x50, {0x11, 0x22}}}},
    {"fixed pair", {0x11, 0x55, 0x66}, {{false, 0x11, {0x55, 0x66}}}},
    {"channel 1 then channel 0",
     {0x31, 0x02, 0x00, 0x01, 0x02, 0x21, 0x01, 0x00, 0xEE},
     {{false, 0x31, {0x01, 0x02}}, {false, 0x21, {0xEE}}}},
    {"unknown byte", {0x07, 0x21, 0x01, 0x00, 0xEE}, {{true, 0x07, {}}, {false, 0x21, {0xEE}}}},
    {"empty memory read",
     {0x52, 0x00, 0x00, 0x61, 0, 0, 0, 0, 0x01, 0x00, 0x09},
     {{false, 0x52, {}}, {false, 0x61, {0x09}}}},
};

TEST(ChannelRecordParser, readsEveryRecordKindAtEverySplit)
{
    for (const auto& c : recordCases) {
        // Both ends count: a split at 0 or at the full size delivers the stream in one piece.
        for (size_t split = 0; split <= c.stream.size(); ++split) {
            SCOPED_TRACE(c.name + ", split after " + std::to_string(split));
            EXPECT_EQ(parseSplit(c.stream, split), c.expected);
        }
    }
}

TEST(ChannelRecordParser, waitsForTheWholeRecord)
{
    ChannelRecordParser parser;
    // Announces 4 payload bytes but holds only 3.
    std::deque<uint8_t> queue{0x21, 0x04, 0x00, 0x01, 0x02, 0x03};
    EXPECT_FALSE(parser.next(queue));
    EXPECT_EQ(queue.size(), 6u); // nothing is taken before the record is complete
}

TEST(ChannelRecordParser, startsAgainAtARecordByteAfterReset)
{
    ChannelRecordParser parser;
    std::deque<uint8_t> queue{0x21, 0x05, 0x00, 0x01};
    EXPECT_FALSE(parser.next(queue));
    // reset() does not touch the queue, so the caller replaces the leftover bytes itself. The next
    // byte then counts as a record byte again.
    parser.reset();
    queue = {0x11, 0x55, 0x66};
    const auto item = parser.next(queue);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->recordByte, 0x11);
    EXPECT_EQ(item->payload, (Bytes{0x55, 0x66}));
}

TEST(ChannelRecordParser, mapsChannelRecordsToTheirChannels)
{
    EXPECT_EQ(ChannelRecordParser::channelOf(0x21), 0u);
    EXPECT_EQ(ChannelRecordParser::channelOf(0x31), 1u);
    EXPECT_EQ(ChannelRecordParser::channelOf(0x41), 2u);
    // 0x11, 0x50 and 0x52 are known records, but they belong to no channel. That differs from
    // channel 0, which is a value.
    for (uint8_t other : {0x11, 0x20, 0x52, 0x50})
        EXPECT_FALSE(ChannelRecordParser::channelOf(other));
}

} // namespace
} // namespace zarorv

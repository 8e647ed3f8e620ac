/*
 * Checks how readFlexRay turns one bus record into a message, either a symbol classified by its
 * duration or a frame with header, CRC states and payload. Both kinds need the timestamp flag in
 * bit 63. The frame tests start from goodFrame and change one part of it, so a different result
 * can be traced to that change. They separate records that are refused with null from those that
 * give a message with fields left out.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "zarorv/messages/flexray_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using test::timestampFlag63;

// Null here means a refused record or a message of another type; the tests assert on it before
// they touch a field.
std::shared_ptr<FlexRayMessage> readFlexRayFrame(const BusRecord& record)
{
    return std::dynamic_pointer_cast<FlexRayMessage>(readFlexRay(record.bytes));
}

struct SymbolCase {
    const char* name;
    uint16_t ticks;
    FlexRaySymbol symbol;
};

class FlexRaySymbolLength : public testing::TestWithParam<SymbolCase> {};

TEST_P(FlexRaySymbolLength, DecidesTheSymbol)
{
    // These symbol records carry 0xFFFF at byte 8, where the good frame has its TSS length. Byte
    // 10 holds the duration in ticks of 12.5 ns. The flag in bit 63 must be removed from the
    // timestamp, which leaves 3.
    const auto symbol =
        readFlexRayFrame(BusRecord().u16(8, 0xFFFF).u16(10, GetParam().ticks).timestamp(timestampFlag63 | 3));
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->symbol, GetParam().symbol);
    EXPECT_DOUBLE_EQ(symbol->frameLength, GetParam().ticks * 1.25e-8);
    EXPECT_EQ(symbol->timestamp, 3u);
    EXPECT_EQ(symbol->channel, FlexRayChannel::A);
}

// The cases sit on both sides of each limit: up to 264 ticks is collision avoidance, from 481 on
// it is wakeup, and the range between is neither.
INSTANTIATE_TEST_SUITE_P(Thresholds, FlexRaySymbolLength,
                         testing::Values(SymbolCase{"CollisionAvoidanceAt264", 264, FlexRaySymbol::CollisionAvoidance},
                                         SymbolCase{"OtherAt265", 265, FlexRaySymbol::Other},
                                         SymbolCase{"OtherAt300", 300, FlexRaySymbol::Other},
                                         SymbolCase{"OtherAt480", 480, FlexRaySymbol::Other},
                                         SymbolCase{"WakeupAt481", 481, FlexRaySymbol::Wakeup}),
                         caseName);

TEST(FlexRayReader, SymbolOf300TicksLasts375Microseconds)
{
    const auto symbol = readFlexRayFrame(BusRecord().u16(8, 0xFFFF).u16(10, 300).timestamp(timestampFlag63));
    ASSERT_TRUE(symbol);
    EXPECT_NEAR(symbol->frameLength, 3.75e-6, 1e-15);
}

TEST(FlexRayReader, RefusesARecordWithoutTheTimestampFlag)
{
    // The flag is required for symbols and frames alike, so each kind is tried once without it.
    EXPECT_FALSE(readFlexRay(BusRecord().u16(8, 0xFFFF).bytes));
    EXPECT_FALSE(readFlexRay(BusRecord(28).u16(26, 4).word(3, 5).bytes));
}

// A frame: slot 0x123, sync and startup, payload of 4 bytes (2 words), header CRC 0x5A5, cycle 9.
BusRecord goodFrame()
{
    // The header CRC has 11 bits spread over two words: bit 0 of word 1 is the top bit (0x400) and
    // the upper ten bits of word 2 are 0x1A5, together 0x5A5. Word 1 holds the payload length in
    // 16-bit words above that bit, and word 2 holds the cycle in its low six bits. The null frame
    // indicator in word 0 is set for a frame that is not null, as FlexRay defines it.
    return BusRecord()
        .word(0, 0x1800 | 0x2000 | 0x123)
        .word(1, (2 << 1) | 1)
        .word(2, static_cast<uint16_t>((0x1A5 << 6) | 9))
        .word(3, 0x0400 | 0x0200 | 5)
        .u16(8, 40)
        .u16(10, 800)
        .timestamp(timestampFlag63 | 77)
        .u16(26, 8)
        .at(28, {1, 2, 3, 4});
}

TEST(FlexRayReader, ReadsTheFrameHeaderAndPayload)
{
    const auto frame = readFlexRayFrame(goodFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->symbol, FlexRaySymbol::None);
    EXPECT_EQ(frame->slotId, 0x123);
    EXPECT_TRUE(frame->syncFrame);
    EXPECT_TRUE(frame->startupFrame);
    EXPECT_FALSE(frame->nullFrame);
    EXPECT_FALSE(frame->payloadPreamble);
    EXPECT_FALSE(frame->reservedBit);
    EXPECT_EQ(frame->headerCrc, 0x5A5);
    EXPECT_EQ(frame->headerCrcStatus, FlexRayCrcStatus::Ok);
    EXPECT_EQ(frame->frameCrcStatus, FlexRayCrcStatus::Ok);
    EXPECT_EQ(frame->cycle, 9);
    EXPECT_TRUE(frame->dynamicFrame);
    EXPECT_EQ(frame->channel, FlexRayChannel::B);
    // Both lengths use the same tick as the symbols: 40 ticks are 0.5 microseconds and 800 are 10.
    EXPECT_DOUBLE_EQ(frame->tssLength, 40 * 1.25e-8);
    EXPECT_DOUBLE_EQ(frame->frameLength, 800 * 1.25e-8);
    EXPECT_EQ(hex(frame->data), "01 02 03 04");
    EXPECT_EQ(frame->timestamp, 77u);
}

TEST(FlexRayReader, CrcStatusesAndWhatTheyLeaveOut)
{
    // Replacing word 3 with 4 makes the header count as incomplete. Its CRC and slot then stay 0
    // although the header words still hold values.
    auto partialHeader = readFlexRayFrame(goodFrame().word(3, 4));
    ASSERT_TRUE(partialHeader);
    EXPECT_EQ(partialHeader->headerCrcStatus, FlexRayCrcStatus::NoCrc);
    EXPECT_EQ(partialHeader->slotId, 0);
    EXPECT_EQ(partialHeader->headerCrc, 0);
    EXPECT_TRUE(partialHeader->data.empty());

    // With a header CRC error, the received CRC is kept for inspection, but slot and payload are
    // left out.
    auto badHeader = readFlexRayFrame(goodFrame().word(3, 0x0800 | 5));
    ASSERT_TRUE(badHeader);
    EXPECT_EQ(badHeader->headerCrcStatus, FlexRayCrcStatus::Error);
    EXPECT_EQ(badHeader->headerCrc, 0x5A5);
    EXPECT_EQ(badHeader->slotId, 0);
    EXPECT_TRUE(badHeader->data.empty());

    // A frame CRC error keeps the payload, so a caller must check frameCrcStatus before using the
    // data.
    auto badFrame = readFlexRayFrame(goodFrame().word(3, 0x1000 | 5));
    ASSERT_TRUE(badFrame);
    EXPECT_EQ(badFrame->frameCrcStatus, FlexRayCrcStatus::Error);
    EXPECT_EQ(hex(badFrame->data), "01 02 03 04");

    // The count at byte 26 is 10 instead of 8 while the header still announces two words. The
    // record is long enough for it, but the mismatch alone empties the data and sets the frame
    // status to NoCrc.
    auto cutPayload = readFlexRayFrame(goodFrame().u16(26, 10).size(38));
    ASSERT_TRUE(cutPayload);
    EXPECT_EQ(cutPayload->frameCrcStatus, FlexRayCrcStatus::NoCrc);
    EXPECT_TRUE(cutPayload->data.empty());
}

TEST(FlexRayReader, RefusesAFrameWhosePayloadIsNotAllInTheRecord)
{
    // With 31 bytes the last of the four payload bytes is missing, and with 27 the fixed part
    // itself is incomplete. Both give null, unlike the mismatch above.
    EXPECT_FALSE(readFlexRay(goodFrame().size(31).bytes));
    EXPECT_FALSE(readFlexRay(goodFrame().size(27).bytes));
}

} // namespace
} // namespace zarorv

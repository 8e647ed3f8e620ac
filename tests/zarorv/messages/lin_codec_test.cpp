/*
 * Checks the LIN codec in both directions: the parity and checksum arithmetic, the reader that
 * turns a raw bus record into a LINMessage, and the writer that turns a LINMessage into a body.
 * Reader tests build a record, pass it through readLinFrame and inspect the frame; writer tests
 * compare the body as hex text and look at the events the recorder collected. The last test joins
 * the two by feeding a written checksum back to the reader.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/messages/lin_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<test::ReportRecorder::Entry>;

TEST(LinParity, AddsTheTwoParityBits)
{
    // The parity bits are bit 6 (id bits 0, 1, 2 and 4 XORed) and bit 7 (bits 1, 3, 4 and 5 XORed,
    // then inverted). Id 0x10 sets bit 6 alone and gives 0x50; id 0 still gives 0x80 because of
    // the inversion.
    const std::pair<uint8_t, uint8_t> cases[] = {{0x10, 0x50}, {0x3C, 0x3C}, {0x3D, 0x7D}, {0x00, 0x80}};
    for (const auto& [id, protectedId] : cases)
        EXPECT_EQ(linProtectedId(id), protectedId) << int{id};
}

TEST(LinChecksum, ClassicAndEnhanced)
{
    // Carries are added back in before the final inversion: 55 + 93 + E5 = 1CD, which becomes CE;
    // adding the protected id 4A gives 118, which becomes 19, and its inverse is E6.
    EXPECT_EQ(linChecksum(Bytes{0x55, 0x93, 0xE5}, true, 0x4A), 0xE6);
    EXPECT_EQ(linChecksum(Bytes{0x01, 0x02}, false, 0x4A), 0xFC);
    LINMessage message;
    message.data = {0x01, 0x02};
    message.protectedId = 0x4A;
    computeLinChecksum(message);
    EXPECT_EQ(message.checksum, 0xFC);
}

// A received frame: id 0x0A (protected 0xCA), data 55 93 E5 and a checksum byte.
BusRecord linRecord(uint8_t checksum, uint8_t byte3 = 0)
{
    // The count 4 is three data bytes plus the checksum behind them.
    return BusRecord().word(0, 0x0A << 2).at(2, {0, byte3}).word(2, 4).at(6, {0x55, 0x93, 0xE5, checksum});
}

std::shared_ptr<LINMessage> readLinFrame(const BusRecord& record)
{
    // The cast gives null both for a refused record and for a message of another type, so callers
    // must assert the result before using it.
    return std::dynamic_pointer_cast<LINMessage>(readLIN(record.bytes));
}

struct ChecksumCase {
    const char* name;
    uint8_t received;
    uint8_t byte3; // bit 1 says enhanced
    // The model the reader must settle on, which can differ from what byte3 announces.
    bool enhanced;
    bool mismatch;
};

class LinReaderChecksum : public testing::TestWithParam<ChecksumCase> {};

TEST_P(LinReaderChecksum, FindsTheModel)
{
    const auto& c = GetParam();
    const auto frame = readLinFrame(linRecord(c.received, c.byte3));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->id, 0x0A);
    EXPECT_EQ(frame->protectedId, 0xCA);
    EXPECT_EQ(hex(frame->data), "55 93 E5");
    EXPECT_EQ(frame->enhancedChecksum, c.enhanced);
    EXPECT_EQ(frame->checksum, c.received);
    // Flag 10 marks a checksum that fits neither model; it also turns the frame kind into Error.
    EXPECT_EQ(frame->errorFlags[10], c.mismatch);
    EXPECT_EQ(frame->frameKind == LINFrameKind::Error, c.mismatch);
}

// 55 93 E5 sums to 0xCE: classic checksum 0x31, enhanced (with 0xCA) 0x66.
INSTANTIATE_TEST_SUITE_P(Models, LinReaderChecksum,
                         testing::Values(ChecksumCase{"Classic", 0x31, 0x00, false, false},
                                         ChecksumCase{"EnhancedFoundAlone", 0x66, 0x00, true, false},
                                         ChecksumCase{"EnhancedAsAnnounced", 0x66, 0x02, true, false},
                                         ChecksumCase{"ClassicDespiteTheEnhancedBit", 0x31, 0x02, false, false},
                                         ChecksumCase{"Neither", 0x99, 0x00, false, true}),
                         caseName);

TEST(LinReader, ChecksumOfEightDataBytesIsInByte2)
{
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t checksum = linChecksum(data, false, 0);
    // The count 9 again includes the checksum, but here byte 2 holds it and the data fills the
    // eight bytes from 6 on.
    const auto frame = readLinFrame(BusRecord().at(2, {checksum}).word(2, 9).at(6, data));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->data, data);
    EXPECT_FALSE(frame->errorFlags[10]);
}

struct KindCase {
    const char* name;
    uint8_t byte3;
    uint16_t word2;
    LINFrameKind kind;
};

class LinReaderKind : public testing::TestWithParam<KindCase> {};

TEST_P(LinReaderKind, FollowsTheStatusAndErrorBits)
{
    // With two bytes counted, the data byte 00 and its good checksum FF.
    const auto frame =
        readLinFrame(BusRecord().at(3, {GetParam().byte3}).word(2, GetParam().word2).at(6, {0x00, 0xFF}));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frameKind, GetParam().kind);
}

// A zero count is an error only while no status bit is set: 0x04 in byte3 or 0x2000 in word2
// decides the kind even with nothing counted. The error bit 0x10 in turn beats 0x04, although the
// checksum is good.
INSTANTIATE_TEST_SUITE_P(Kinds, LinReaderKind,
                         testing::Values(KindCase{"NothingCountedIsAnError", 0, 0, LINFrameKind::Error},
                                         KindCase{"StatusOneIsHeaderAndData", 0x04, 0, LINFrameKind::HeaderAndData},
                                         KindCase{"StatusSevenIsMarkOnly", 0, 0x2000, LINFrameKind::MarkOnly},
                                         KindCase{"ErrorFlagWins", 0x04 | 0x10, 0x0002, LINFrameKind::Error},
                                         KindCase{"NoRuleLeavesItUnset", 0, 0x0002, LINFrameKind::Unset}),
                         caseName);

TEST(LinReader, KeepsTheWholeTimestampWordAndRefusesShortRecords)
{
    const auto frame = readLinFrame(BusRecord().timestamp(0xF000'0000'0000'0001));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->timestamp, 0xF000'0000'0000'0001u);
    EXPECT_FALSE(readLIN(Bytes(23)));
}

struct LinWriteCase {
    const char* name;
    LINFrameKind kind;
    Bytes data;
    std::string body;
};

class LinWriter : public testing::TestWithParam<LinWriteCase> {};

TEST_P(LinWriter, WritesTheBody)
{
    LINMessage message;
    // Only the plain id is set; the 50 in the expected bodies is the protected id the writer
    // derives from it.
    message.id = 0x10;
    message.frameKind = GetParam().kind;
    message.data = GetParam().data;
    test::ReportRecorder recorder;
    Bytes out;
    ASSERT_TRUE(writeLIN(message, out, recorder.function()));
    EXPECT_EQ(hex(out), GetParam().body);
    EXPECT_TRUE(recorder.take().empty());
}

// The low digit of the second byte is the data length plus 4, or 3 without data, so two bytes give
// 86 and none gives 83. HeaderOnly and NoFlags keep that count but leave the data out. A closing
// 41 pads a body of odd length to an even one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LinWriter,
    testing::Values(LinWriteCase{"HeaderAndData", LINFrameKind::HeaderAndData, {1, 2}, "00 86 00 00 50 01 02 FC"},
                    LinWriteCase{"HeaderOnlyKeepsTheCount", LINFrameKind::HeaderOnly, {1, 2, 3}, "00 87 00 00 50 41"},
                    LinWriteCase{"HeaderWithoutData", LINFrameKind::HeaderAndData, {}, "00 83 00 00 50 FF"},
                    LinWriteCase{"MarkOnly", LINFrameKind::MarkOnly, {}, "00 23 00 00 50 41"},
                    LinWriteCase{"DataOnly", LINFrameKind::DataOnly, {1}, "00 05 00 00 50 01 FE 41"},
                    LinWriteCase{"NoFlags", LINFrameKind::NoFlags, {1}, "00 05 00 00 50 41"}),
    caseName);

TEST(LinWriter, RefusesAnUnsetKind)
{
    test::ReportRecorder recorder;
    Bytes out;
    EXPECT_FALSE(writeLIN(LINMessage{}, out, recorder.function()));
    EXPECT_EQ(recorder.take(), (Entries{{APIEvent::Type::RequiredParameterNull, APIEvent::Severity::Error}}));
}

TEST(LinCodec, WrittenEnhancedFrameIsReadBackAsEnhanced)
{
    LINMessage sent;
    sent.id = 0x0A;
    sent.frameKind = LINFrameKind::HeaderAndData;
    sent.enhancedChecksum = true;
    sent.data = {0x55, 0x93, 0xE5};
    test::ReportRecorder recorder;
    Bytes body;
    ASSERT_TRUE(writeLIN(sent, body, recorder.function()));
    // Five leading bytes and three data bytes put the checksum at index 8.
    EXPECT_EQ(body[8], 0x66);
    // The record leaves the enhanced bit clear, so the reader must recognise the model from the
    // checksum value alone.
    const auto read = readLinFrame(linRecord(body[8]));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->enhancedChecksum);
    EXPECT_EQ(read->data, sent.data);
}

} // namespace
} // namespace zarorv

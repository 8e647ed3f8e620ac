/*
 * Checks the CAN reader on hand-built receive records and the CAN writer on messages whose
 * expected bodies are given as hex text. The record and the body are laid out differently, so the
 * last test carries the data of a written frame over into a record and reads it back. Writer tests
 * pass a recorder along, which shows the one reason for a refusal or that a written frame caused
 * no report.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/messages/can_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<test::ReportRecorder::Entry>;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

// Null both when the reader refuses the record and when it returns another kind of message, such
// as an error report, so callers assert the result before using it.
std::shared_ptr<CANMessage> readCanFrame(const BusRecord& record)
{
    return std::dynamic_pointer_cast<CANMessage>(readCAN(record.bytes));
}

// Word 0 holds the standard identifier above two low bits: 0x123 << 2 = 0x048C. Bit 63 of the
// timestamp is set here, yet the frame stays classic because word 0 lacks 0x2000.
TEST(CanReader, ReadsAStandardFrame)
{
    const auto frame = readCanFrame(BusRecord()
                                        .word(0, 0x048C)
                                        .word(1, 0x1000)
                                        .word(2, 0x0002)
                                        .at(6, {0x11, 0x22})
                                        .u16(14, 0xBEEF)
                                        .timestamp(0xF000'0000'0000'1234));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->type, Message::Type::BusFrame);
    EXPECT_EQ(frame->arbitrationId, 0x123u);
    EXPECT_FALSE(frame->extendedId);
    EXPECT_EQ(frame->wireDlc, 2);
    EXPECT_EQ(hex(frame->data), "11 22");
    EXPECT_FALSE(frame->canFd);
    EXPECT_FALSE(frame->remote);
    EXPECT_TRUE(frame->transmitted);
    EXPECT_FALSE(frame->error);
    EXPECT_EQ(frame->description, 0xBEEF);
    EXPECT_EQ(frame->timestamp, 0x1234u);
}

TEST(CanReader, ReadsAnExtendedIdentifierAndErrorBits)
{
    // 0x1ABCDEF0: top 11 bits 0x6AF, then 12 bits 0x37B, then 6 bits 0x30.
    const auto frame =
        readCanFrame(BusRecord().word(0, (0x6AF << 2) | 1).word(1, 0xA37B).word(2, (0x30 << 10) | 1).at(6, {0x7E}));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->extendedId);
    // Put together again: 0x6AF << 18 | 0x37B << 6 | 0x30.
    EXPECT_EQ(frame->arbitrationId, 0x1ABCDEF0u);
    // The top digit of word 1 is A, binary 1010: its upper three bits are the error bits, and the
    // clear lowest one means not transmitted.
    EXPECT_EQ(frame->errorBits, (std::array<bool, 3>{true, false, true}));
    EXPECT_TRUE(frame->error);
    EXPECT_FALSE(frame->transmitted);
    EXPECT_EQ(hex(frame->data), "7E");
}

// The two low bits of word 0 decide: 2 is a remote frame by itself, 1 (extended) is one only with
// bit 9 of word 2, and 0 or 3 is none. In 0x0204 that bit stands beside a DLC of 4.
struct RemoteCase {
    const char* name;
    uint16_t word0;
    uint16_t word2;
    bool remote;
};

class CanReaderRemote : public testing::TestWithParam<RemoteCase> {};

// The record carries 1, 2, 3, 4 in each case. A remote frame has no data of its own, so these
// bytes must be replaced by zeros while their number is kept.
TEST_P(CanReaderRemote, GivesZeroDataOfTheDlcLength)
{
    const auto frame =
        readCanFrame(BusRecord().word(0, GetParam().word0).word(2, GetParam().word2).at(6, {1, 2, 3, 4}));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->remote, GetParam().remote);
    EXPECT_EQ(hex(frame->data), GetParam().remote ? "00 00 00 00" : "01 02 03 04");
}

INSTANTIATE_TEST_SUITE_P(Flags, CanReaderRemote,
                         testing::Values(RemoteCase{"LowBitsTwo", 0x0002, 4, true},
                                         RemoteCase{"ExtendedWithWord2Bit9", 0x0001, 0x0204, true},
                                         RemoteCase{"StandardWithWord2Bit9", 0x0000, 0x0204, false},
                                         RemoteCase{"LowBitsThree", 0x0003, 4, false}),
                         caseName);

// Word 0 has the CAN FD bit 0x2000 and the bit rate switch 0x4000 throughout; only bit 63 of the
// timestamp changes between the two reads. Without it, DLC 13 is read as a classic frame and gives
// 8 bytes. With it, the DLC means 32 bytes: 8 at offset 6 and 24 from offset 28 on.
TEST(CanReader, IsCanFdOnlyWithTheTimestampFlag)
{
    BusRecord record;
    record.word(0, 0x048C | 0x2000 | 0x4000).word(2, 0x000D).at(6, {1, 2, 3, 4, 5, 6, 7, 8});
    record.size(28 + 24);
    for (uint8_t i = 0; i < 24; ++i)
        record.bytes[28 + i] = static_cast<uint8_t>(9 + i);

    const auto classic = readCanFrame(record);
    ASSERT_TRUE(classic);
    EXPECT_FALSE(classic->canFd);
    EXPECT_EQ(classic->data.size(), 8u);

    const auto fd = readCanFrame(record.timestamp(test::timestampFlag63 | 5));
    ASSERT_TRUE(fd);
    EXPECT_TRUE(fd->canFd);
    EXPECT_TRUE(fd->bitRateSwitch);
    EXPECT_FALSE(fd->errorStateIndicator);
    EXPECT_EQ(fd->wireDlc, 13);
    ASSERT_EQ(fd->data.size(), 32u);
    for (uint8_t i = 0; i < 32; ++i)
        EXPECT_EQ(fd->data[i], i + 1) << int{i};
    // The flag is not part of the time and is taken out.
    EXPECT_EQ(fd->timestamp, 5u);
}

// DLC 15 means 64 bytes. Eight lie at offset 6, so 56 must follow offset 28, and a record with 55
// is one byte short.
TEST(CanReader, RefusesACanFdFrameWhoseDataRunsPastTheRecord)
{
    BusRecord record;
    record.word(0, 0x2000).word(2, 0x000F).timestamp(test::timestampFlag63).size(28 + 55);
    EXPECT_FALSE(readCAN(record.bytes));
    EXPECT_TRUE(readCAN(record.size(28 + 56).bytes));
}

TEST(CanReader, RefusesARecordBelowTheHeader)
{
    EXPECT_FALSE(readCAN(Bytes(23)));
    EXPECT_FALSE(readCAN(Bytes{}));
}

// Word 0, 0x2AD1, also has the extended and CAN FD bits, and bit 63 of the timestamp is set, so
// the reader has to recognise a report before it looks at those. Here word 0 is no identifier: its
// high byte 2A and low byte D1 are two of the error values, and the data bytes 77 and 88 are the
// others.
TEST(CanReader, ReadsAnErrorReportWhateverTheOtherBits)
{
    const auto message = readCAN(BusRecord()
                                     .word(0, 0x2AD1)
                                     .word(2, 0x0100 | 0x29)
                                     .at(6, {0x29, 0x77, 0x88})
                                     .timestamp(test::timestampFlag63 | 9)
                                     .bytes);
    const auto report = std::dynamic_pointer_cast<CANErrorMessage>(message);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type, Message::Type::CANError);
    EXPECT_EQ(report->errorValueA, 0x88);
    EXPECT_EQ(report->errorValueB, 0x77);
    EXPECT_EQ(report->errorStates, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(report->errorValueC, 0x2A);
    EXPECT_EQ(report->errorValueD, 0xD1);
    EXPECT_TRUE(report->data.empty());
    EXPECT_EQ(report->timestamp, 9u);
}

// Up to 8 the DLC is the byte count. From 9 to 15 only CAN FD has a count, and a classic frame
// gets no value here, although reader and writer both let such a frame carry 8 bytes. 16 no longer
// fits the four-bit field.
TEST(CanDlcTable, GivesTheByteCounts)
{
    for (uint8_t dlc = 0; dlc <= 8; ++dlc) {
        EXPECT_EQ(canDlcBytes(dlc, false), dlc);
        EXPECT_EQ(canDlcBytes(dlc, true), dlc);
    }
    const uint8_t fd[] = {12, 16, 20, 24, 32, 48, 64};
    for (uint8_t dlc = 9; dlc <= 15; ++dlc) {
        EXPECT_EQ(canDlcBytes(dlc, true), fd[dlc - 9]);
        EXPECT_EQ(canDlcBytes(dlc, false), std::nullopt);
    }
    EXPECT_EQ(canDlcBytes(16, true), std::nullopt);
}

struct CanWriteCase {
    const char* name;
    CANMessage message;
    std::string body; // empty when refused
    Type refusal{};   // when refused
};

// The change runs last, so it can override what was set before it. As a plain function pointer it
// takes only lambdas without captures.
CANMessage frame(uint32_t id, Bytes data, void (*change)(CANMessage&) = nullptr)
{
    CANMessage message;
    message.network = Network(Network::NetID::DWCAN_01);
    message.arbitrationId = id;
    message.data = std::move(data);
    if (change)
        change(message);
    return message;
}

// Counts from 1, so that a data byte can't be mistaken for the zeros the writer pads with.
Bytes canData(size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
}

class CanWriter : public testing::TestWithParam<CanWriteCase> {};

// An empty expected body selects the refusal branch, which wants exactly one error report.
// Otherwise the comparison skips the byte that was in the buffer beforehand, so a writer that
// cleared the buffer would fail.
TEST_P(CanWriter, WritesTheBodyOrRefuses)
{
    test::ReportRecorder recorder;
    Bytes out = {0xAA}; // the writer appends
    const bool written = writeCAN(GetParam().message, out, recorder.function());
    if (GetParam().body.empty()) {
        EXPECT_FALSE(written);
        EXPECT_EQ(recorder.take(), (Entries{{GetParam().refusal, Severity::Error}}));
        return;
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(hex(Bytes(out.begin() + 1, out.end())), GetParam().body);
    EXPECT_TRUE(recorder.take().empty());
}

// The first digit is the low four bits of the body length: 8 bytes give 8, 23 (0x17) give 7. A
// standard identifier goes out as 0x123 << 5 = 0x2460. An extended one puts its top 11 bits there,
// 0x6AF << 5, adds 8 as its mark, giving D5 E8, and continues with DE F0. Remote sets 0x40 beside
// the DLC. Thirteen CAN FD bytes need DLC 10, the next size up, and three zeros. The refused
// identifiers are one above the 11-bit and 29-bit limits.
INSTANTIATE_TEST_SUITE_P(
    Table, CanWriter,
    testing::Values(
        CanWriteCase{"Standard", frame(0x123, {0x11, 0x22}), "81 00 00 24 60 02 11 22"},
        CanWriteCase{"DescriptionIsBigEndian", frame(0x7FF, {}, [](CANMessage& m) { m.description = 0x1234; }),
                     "61 12 34 FF E0 00"},
        CanWriteCase{"Extended", frame(0x1ABCDEF0, {0x01}, [](CANMessage& m) { m.extendedId = true; }),
                     "91 00 00 D5 E8 DE F0 01 01"},
        CanWriteCase{"Remote", frame(0x123, {0, 0}, [](CANMessage& m) { m.remote = true; }), "81 00 00 24 60 42 00 00"},
        CanWriteCase{"ClassicDlcAboveEightPadsToEight", frame(0x123, {1, 2, 3}, [](CANMessage& m) { m.wireDlc = 12; }),
                     "E1 00 00 24 60 0C 01 02 03 00 00 00 00 00"},
        CanWriteCase{"FdThirteenBytesTakesDlcTen", frame(0x123, canData(13), [](CANMessage& m) { m.canFd = true; }),
                     "71 00 00 24 60 0F 0A 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 00 00 00"},
        CanWriteCase{"FdBitRateSwitch",
                     frame(0x123, {9},
                           [](CANMessage& m) {
                               // 0F in place of the DLC announces CAN FD, and the DLC moves to the
                               // next byte, where 0x80 is the bit rate switch: 0x80 | 1 = 81.
                               m.canFd = true;
                               m.bitRateSwitch = true;
                           }),
                     "81 00 00 24 60 0F 81 09"},
        CanWriteCase{"FdWireDlcTwelvePadsToTwentyFour",
                     frame(0x123, canData(13),
                           [](CANMessage& m) {
                               m.canFd = true;
                               // A given DLC beats the smallest one that fits: 12 means 24 bytes,
                               // so 11 zeros follow the 13 data bytes.
                               m.wireDlc = 12;
                           }),
                     "F1 00 00 24 60 0F 0C 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 00 00 00 00 00 00 00 00 00 00 00"},
        CanWriteCase{"FdWireDlcBelowTheData",
                     frame(0x123, canData(13),
                           [](CANMessage& m) {
                               m.canFd = true;
                               // DLC 9 holds 12 bytes, one too few for the data, and the writer
                               // refuses rather than cut it.
                               m.wireDlc = 9;
                           }),
                     "", Type::MessageTooLong},
        CanWriteCase{"WireDlcAboveFifteen", frame(0x123, {1}, [](CANMessage& m) { m.wireDlc = 16; }), "",
                     Type::MessageTooLong},
        CanWriteCase{"ClassicNineBytes", frame(0x123, canData(9)), "", Type::MessageTooLong},
        CanWriteCase{"FdSixtyFiveBytes", frame(0x123, canData(65), [](CANMessage& m) { m.canFd = true; }), "",
                     Type::MessageTooLong},
        CanWriteCase{"RemoteCanFd",
                     frame(0x123, {},
                           [](CANMessage& m) {
                               // CAN FD has no remote frames, so the two flags exclude each other.
                               m.canFd = true;
                               m.remote = true;
                           }),
                     "", Type::RTRNotSupported},
        CanWriteCase{"StandardIdTooLarge", frame(0x800, {}), "", Type::MessageFormattingError},
        CanWriteCase{"ExtendedIdTooLarge", frame(0x20000000, {}, [](CANMessage& m) { m.extendedId = true; }), "",
                     Type::MessageFormattingError}),
    caseName);

TEST(CanCodec, WrittenFdFrameReadsBackAfterTheDeviceEchoesIt)
{
    // The writer's body and the reader's record differ; both must agree on the data and DLC.
    const auto sent = frame(0x123, canData(20), [](CANMessage& m) { m.canFd = true; });
    test::ReportRecorder recorder;
    Bytes body;
    ASSERT_TRUE(writeCAN(sent, body, recorder.function()));
    // The CAN FD header is seven bytes long; the mask leaves out the bit rate switch. DLC 11 is
    // exactly 20 bytes, so no padding comes back to upset the final comparison.
    const uint8_t dlc = body[6] & 0x0F;
    EXPECT_EQ(dlc, 11);
    BusRecord record;
    record.word(0, 0x048C | 0x2000)
        .word(2, dlc)
        .timestamp(test::timestampFlag63)
        .at(6, Bytes(body.begin() + 7, body.begin() + 15));
    // The record splits what the body holds in one piece: 8 bytes went to offset 6 and the other
    // 12 go to offset 28.
    record.at(28, Bytes(body.begin() + 15, body.end()));
    const auto read = readCanFrame(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data, sent.data);
}

} // namespace
} // namespace zarorv

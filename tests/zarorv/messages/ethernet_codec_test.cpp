/*
 * Checks the Ethernet codec in both directions. On the way in, BusRecord lays out a raw record by
 * byte offset, readEthernet turns its bytes into a message, and the tests compare the decoded
 * fields. On the way out, frameOf builds a message, writeEthernet fills a byte vector, and the
 * result is compared as hex text. The write table keeps the expected header, zero padding and FCS
 * apart, so one parameterised test can join them around the data.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/messages/ethernet_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using Bytes = std::vector<uint8_t>;

// The dynamic cast yields null both when the reader refuses the record and when it returns another
// message type, so one ASSERT_TRUE on the result covers both.
std::shared_ptr<EthernetMessage> readEthernetFrame(const BusRecord& record)
{
    return std::dynamic_pointer_cast<EthernetMessage>(readEthernet(record.bytes));
}

TEST(EthernetReader, ReadsDataStatusAndFcs)
{
    // The length at byte 26 counts the FCS too: 7 is three data bytes from byte 28 plus four FCS
    // bytes. The FCS is little-endian, so 78 56 34 12 reads as 0x12345678. The timestamp carries
    // set bits at its top that must not reach the message, which leaves 7.
    const auto frame = readEthernetFrame(BusRecord()
                                             .word(0, 0x8000 | 0x2000 | (0x2A << 4) | 0x08 | 0x02 | 0x01)
                                             .word(1, 0x1000 | 0x4000)
                                             .at(4, {0x02, 0, 0x66, 0x77})
                                             .u16(14, 0x0102)
                                             .timestamp(0xF000'0000'0000'0007)
                                             .u16(26, 7)
                                             .at(28, {0xDE, 0xAD, 0xBE, 0x78, 0x56, 0x34, 0x12}));
    ASSERT_TRUE(frame);
    EXPECT_EQ(hex(frame->data), "DE AD BE");
    EXPECT_EQ(frame->fcs, 0x12345678u);
    EXPECT_TRUE(frame->transmitted);
    EXPECT_EQ(frame->description, 0x0102);
    EXPECT_TRUE(frame->errorBit);
    EXPECT_TRUE(frame->error);
    EXPECT_TRUE(frame->noPadding);
    EXPECT_EQ(frame->statusBits, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(frame->extraTag, 0x2A);
    ASSERT_TRUE(frame->extendedStatus);
    EXPECT_TRUE(frame->extendedStatus->flagA);
    EXPECT_FALSE(frame->extendedStatus->flagB);
    EXPECT_FALSE(frame->extendedStatus->flagC);
    EXPECT_TRUE(frame->extendedStatus->flagD);
    // The two values come from neighbouring bytes in reverse order of their names: valueA is byte
    // 7 and valueB is byte 6.
    EXPECT_EQ(frame->extendedStatus->valueA, 0x77);
    EXPECT_EQ(frame->extendedStatus->valueB, 0x66);
    EXPECT_EQ(frame->timestamp, 7u);
}

TEST(EthernetReader, DescriptionOnlyForTransmittedFramesAndNoOptionalParts)
{
    // The record holds the same 0x0102 at byte 14 as the transmitted frame above, yet description
    // must stay 0 because this frame was received. With no FCS announced, both counted bytes are
    // data.
    const auto frame = readEthernetFrame(BusRecord().word(0, 0x0004).u16(14, 0x0102).u16(26, 2).at(28, {1, 2}));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->description, 0);
    EXPECT_FALSE(frame->noPadding);
    EXPECT_FALSE(frame->fcs);
    EXPECT_FALSE(frame->extraTag);
    EXPECT_FALSE(frame->extendedStatus);
    EXPECT_EQ(hex(frame->data), "01 02");
}

TEST(EthernetReader, RefusesLengthsTheRecordDoesNotHold)
{
    // Bit 0 of word 0 announces an FCS, so the length must be at least 4. The three counted bytes
    // are all present here, and the record is still refused.
    EXPECT_FALSE(readEthernet(BusRecord(28).word(0, 1).u16(26, 3).size(31).bytes)); // below the FCS
    // Without an FCS a length of 3 would do, but only two bytes follow the 28-byte fixed part.
    EXPECT_FALSE(readEthernet(BusRecord(28).u16(26, 3).size(30).bytes));
    EXPECT_FALSE(readEthernet(Bytes(27)));
    // Length 4 with an FCS is the lower limit: the frame is accepted although no byte is left for
    // data.
    EXPECT_TRUE(readEthernet(BusRecord(28).word(0, 1).u16(26, 4).size(32).bytes));
}

// The optional callback adjusts the message after the defaults are set. It is a plain function
// pointer, so only lambdas without captures can be passed.
EthernetMessage frameOf(Bytes data, void (*change)(EthernetMessage&) = nullptr)
{
    EthernetMessage message;
    message.network = Network(Network::NetID::ETHERNET_01);
    message.data = std::move(data);
    if (change)
        change(message);
    return message;
}

struct EthernetWriteCase {
    const char* name;
    EthernetMessage message;
    // The description goes out high byte first with the top bit of that byte set, so 0x0203
    // becomes 82 03. The length before it is little-endian and covers padding and FCS.
    std::string head; // length, description, kind, NetID, flags and tag
    size_t zeroPad;   // after the data
    std::string tail; // the FCS
};

class EthernetWriter : public testing::TestWithParam<EthernetWriteCase> {};

TEST_P(EthernetWriter, WritesHeaderDataPaddingAndFcs)
{
    // The writer receives a report callback besides its bool result. A successful write must leave
    // the recorder empty, so a frame that is written but also reported fails the test.
    test::ReportRecorder recorder;
    Bytes out;
    ASSERT_TRUE(writeEthernet(GetParam().message, out, recorder.function()));
    const auto& data = GetParam().message.data;
    std::string expected = GetParam().head + " " + hex(data);
    for (size_t i = 0; i < GetParam().zeroPad; ++i)
        expected += " 00";
    // Skipped for cases without an FCS, since the separating space alone would make the comparison
    // fail.
    if (!GetParam().tail.empty())
        expected += " " + GetParam().tail;
    EXPECT_EQ(hex(out), expected);
    EXPECT_TRUE(recorder.take().empty());
}

Bytes tenBytes()
{
    return Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

// Ten bytes are padded with 50 zeros to 60, giving length 3C; an FCS raises it to 64, or 40. In
// the flags byte, 01 stays set for the 61-byte frame, so it tells that padding is permitted and
// not that zeros were added. An FCS adds 04 and an extra tag adds 08, with the tag itself
// following the flags.
INSTANTIATE_TEST_SUITE_P(
    Table, EthernetWriter,
    testing::Values(
        EthernetWriteCase{"PaddedToSixty", frameOf(tenBytes()), "3C 00 00 00 00 0E 5D 00 01", 50, ""},
        EthernetWriteCase{"NoPadding", frameOf(tenBytes(), [](EthernetMessage& m) { m.noPadding = true; }),
                          "0A 00 00 00 00 0E 5D 00 00", 0, ""},
        EthernetWriteCase{"FcsAddsFour", frameOf(tenBytes(), [](EthernetMessage& m) { m.fcs = 0x11223344; }),
                          "40 00 00 00 00 0E 5D 00 05", 50, "44 33 22 11"},
        EthernetWriteCase{"ExtraTag",
                          frameOf(tenBytes(),
                                  [](EthernetMessage& m) {
                                      m.extraTag = 0x15;
                                      m.description = 0x0203;
                                      m.noPadding = true;
                                  }),
                          "0A 00 82 03 00 0F 5D 00 08 15", 0, ""},
        EthernetWriteCase{"SixtyOneBytesAreNotPadded", frameOf(Bytes(61, 0xAB)), "3D 00 00 00 00 0E 5D 00 01", 0, ""}),
    caseName);

// Both refusals show only in the return value. Description 0x8000 needs the top bit, which the
// header uses as a marker.
TEST(EthernetWriter, RefusesAnEmptyFrameOrAHighDescriptionWithoutReporting)
{
    test::ReportRecorder recorder;
    Bytes out;
    EXPECT_FALSE(writeEthernet(frameOf({}), out, recorder.function()));
    EXPECT_FALSE(
        writeEthernet(frameOf({1}, [](EthernetMessage& m) { m.description = 0x8000; }), out, recorder.function()));
    EXPECT_TRUE(recorder.take().empty());
}

} // namespace
} // namespace zarorv

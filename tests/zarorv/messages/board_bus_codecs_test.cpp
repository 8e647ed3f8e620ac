// I2C, A2B, MDIO and SPI frames.

#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/messages/a2b_codec.hpp"
#include "zarorv/messages/i2c_codec.hpp"
#include "zarorv/messages/mdio_codec.hpp"
#include "zarorv/messages/spi_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<test::ReportRecorder::Entry>;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
using NetID = Network::NetID;

// An I2C record with L = 5 and two control bytes, on the device's network index 1.
BusRecord i2cRecord()
{
    // The length at offset 26 counts control and data bytes together: 2 + 3 = 5, so the record is
    // 28 + 5 = 33 bytes long. Word 1 holds the control count above its lowest bit. Word 2 is 10101
    // in binary, which comes back as the last five status bits.
    return BusRecord()
        .word(0, 0x1000 | 0x0800 | 0x0400 | 0x2A5)
        .word(1, (2 << 1) | 1)
        .word(2, 0x0015)
        .u16(14, 0x7788)
        .timestamp(0xF000'0000'0000'0042)
        .at(24, {1, 0})
        .u16(26, 5)
        .at(28, {0xC1, 0xC2, 0xD1, 0xD2, 0xD3});
}

TEST(I2CReader, SplitsControlAndDataBytes)
{
    const auto frame = std::dynamic_pointer_cast<I2CMessage>(readI2C(i2cRecord().bytes));
    ASSERT_TRUE(frame);
    EXPECT_EQ(hex(frame->controlBytes), "C1 C2");
    EXPECT_EQ(hex(frame->dataBytes), "D1 D2 D3");
    EXPECT_EQ(frame->address, 0x2A5);
    EXPECT_TRUE(frame->tenBitAddress);
    EXPECT_TRUE(frame->auxFlag);
    EXPECT_EQ(frame->direction, 1);
    EXPECT_EQ(frame->statusBits, (std::array<bool, 6>{true, true, false, true, false, true}));
    EXPECT_EQ(frame->tag, 0x7788);
    // Only bit 63 is dropped here, so the leading F becomes 7; the A2B and SPI readers below lose
    // the whole leading digit.
    EXPECT_EQ(frame->timestamp, 0x7000'0000'0000'0042u);
    EXPECT_EQ(frame->network.getNetID(), NetID::DWCAN_08); // index 1
}

// The refused records break one rule each: a byte too many, a byte too few (32 of 33), a length of
// zero, six control bytes in a length of 5, a length over 1024, and a record shorter than the 28
// bytes before the payload.
TEST(I2CReader, NeedsExactlyTheAnnouncedLength)
{
    auto longer = i2cRecord();
    longer.bytes.push_back(0);
    EXPECT_FALSE(readI2C(longer.bytes));
    EXPECT_FALSE(readI2C(i2cRecord().size(32).bytes));
    EXPECT_FALSE(readI2C(i2cRecord().u16(26, 0).size(28).bytes));
    EXPECT_FALSE(readI2C(i2cRecord().word(1, 6 << 1).bytes)); // more control bytes than L
    // Exactly at the limit. The record is filled up with zeros, so the control count is 0 and all
    // 1024 bytes are data.
    EXPECT_TRUE(readI2C(BusRecord().u16(26, 1024).size(28 + 1024).bytes));
    EXPECT_FALSE(readI2C(BusRecord().u16(26, 1025).size(28 + 1025).bytes));
    EXPECT_FALSE(readI2C(Bytes(27)));
}

// Both counts go out low byte first, the tag high byte first. The address word is 0x2A5 | 0x1000 |
// 0x0400 = 0x16A5, low byte first, where the two added bits carry ten-bit addressing and
// direction. Without ten-bit addressing, 0x2A5 keeps only its low eight bits, hence A5 00.
TEST(I2CWriter, WritesCountsTagAddressAndBytes)
{
    I2CMessage message;
    message.tag = 0x0102;
    message.address = 0x2A5;
    message.tenBitAddress = true;
    message.direction = 1;
    message.controlBytes = {0xC1};
    message.dataBytes = {0xD1, 0xD2};
    test::ReportRecorder recorder;
    Bytes out;
    ASSERT_TRUE(writeI2C(message, out, recorder.function()));
    EXPECT_EQ(hex(out), "01 00 02 00 01 02 A5 16 C1 D1 D2");
    message.tenBitAddress = false;
    message.direction = 0;
    out.clear();
    ASSERT_TRUE(writeI2C(message, out, recorder.function()));
    EXPECT_EQ(hex(out), "01 00 02 00 01 02 A5 00 C1 D1 D2");
    EXPECT_TRUE(recorder.take().empty());
}

// The recorder is not emptied between the two calls, so both reports must be there, in call order.
// 1025 is one byte more than the reader accepts as well.
TEST(I2CWriter, RefusesEmptyAndOverlongTransfers)
{
    test::ReportRecorder recorder;
    Bytes out;
    I2CMessage message;
    EXPECT_FALSE(writeI2C(message, out, recorder.function()));
    message.dataBytes.assign(1025, 0);
    EXPECT_FALSE(writeI2C(message, out, recorder.function()));
    EXPECT_EQ(recorder.take(),
              (Entries{{Type::RequiredParameterNull, Severity::Error}, {Type::I2CMessageTooLong, Severity::Error}}));
}

// Unlike in the I2C record, no length is set at offset 26: the data runs from offset 28 to the end
// of the record, and a record that ends at 28 is refused.
TEST(A2BCodec, ReadsAndWrites)
{
    const auto record = BusRecord().at(0, {0x5A, 0x01, 0x0A}).word(2, 0x1234).timestamp(0xF000'0000'0000'0003);
    auto bytes = record.bytes;
    bytes.resize(28);
    bytes.insert(bytes.end(), {0xA1, 0xA2});
    const auto frame = std::dynamic_pointer_cast<A2BMessage>(readA2B(bytes));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->headerByte, 0x5A);
    EXPECT_EQ(frame->headerWord, 0x1234);
    // 0x01 gives the first flag and 0x0A, from its lowest bit up, the other four: 0, 1, 0, 1.
    EXPECT_EQ(frame->statusBits, (std::array<bool, 5>{true, false, true, false, true}));
    EXPECT_EQ(hex(frame->data), "A1 A2");
    EXPECT_EQ(frame->timestamp, 3u);
    EXPECT_FALSE(readA2B(Bytes(28)));

    frame->description = 0x0102;
    test::ReportRecorder recorder;
    Bytes out;
    ASSERT_TRUE(writeA2B(*frame, out, recorder.function()));
    // The header byte and header word are not sent. A zero word, the data count (low byte first)
    // and the description (high byte first) precede the data.
    EXPECT_EQ(hex(out), "00 00 02 00 01 02 A1 A2");
}

TEST(MDIOReader, ReadsClause45AndClause22)
{
    const auto clause45 = std::dynamic_pointer_cast<MDIOMessage>(readMDIO(BusRecord(28)
                                                                              .at(0, {0x05, 0x0C | 0x01, 0x7F})
                                                                              .word(2, 0xBEEF)
                                                                              .at(6, {0x34, 0x12})
                                                                              .u16(14, 0x0102)
                                                                              .timestamp(0xF000'0000'0000'0001)
                                                                              .bytes));
    ASSERT_TRUE(clause45);
    EXPECT_EQ(clause45->clause, MDIOClause::Clause45);
    EXPECT_EQ(clause45->direction, MDIODirection::Read);
    EXPECT_EQ(clause45->phyAddress, 5);
    EXPECT_EQ(clause45->device, 1);
    EXPECT_EQ(clause45->regAddress, 0xBEEF);
    EXPECT_EQ(clause45->statusBits, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(hex(clause45->data), "34 12");
    EXPECT_EQ(clause45->description, 0x0102);
    EXPECT_EQ(clause45->timestamp, 0x7000'0000'0000'0001u);

    const auto clause22 = std::dynamic_pointer_cast<MDIOMessage>(
        readMDIO(BusRecord(28).at(0, {0x20 | 0x03, 0xF8}).word(2, 0xFFF3).bytes));
    ASSERT_TRUE(clause22);
    EXPECT_EQ(clause22->clause, MDIOClause::Clause22);
    EXPECT_EQ(clause22->direction, MDIODirection::Write);
    // Clause 22 has no device address, so the high bits set in the second byte must not turn up
    // here.
    EXPECT_EQ(clause22->device, 0);
    // A clause-22 register number has five bits: 0xFFF3 & 0x1F = 0x13.
    EXPECT_EQ(clause22->regAddress, 0x13);
}

// The data word lies inside the fixed part, at offset 6, so nothing may follow the 28 bytes and
// the length at offset 26 must be 0.
TEST(MDIOReader, NeedsExactly28BytesWithoutData)
{
    EXPECT_TRUE(readMDIO(Bytes(28)));
    EXPECT_FALSE(readMDIO(Bytes(30)));
    EXPECT_FALSE(readMDIO(Bytes(27)));
    EXPECT_FALSE(readMDIO(BusRecord(28).u16(26, 1).bytes));
}

// The first packet relies on clause 45 being the message's default. Addresses that are too wide
// are cut to five bits, not refused: 0x25 becomes 5 and 0x21 becomes 1. For clause 22 the device
// goes out as 0 and the register as 0xBEEF & 0x1F = 0x0F. Only a third data byte makes the writer
// refuse.
TEST(MDIOWriter, WritesBothClausesAndRefusesLongValues)
{
    MDIOMessage message;
    message.description = 0x0102;
    message.direction = MDIODirection::Read;
    message.phyAddress = 0x25;
    message.device = 0x21;
    message.regAddress = 0xBEEF;
    message.data = {0x34, 0x12};
    test::ReportRecorder recorder;
    Bytes out;
    ASSERT_TRUE(writeMDIO(message, out, recorder.function()));
    EXPECT_EQ(hex(out), "01 02 02 00 05 01 EF BE 34 12");

    message.clause = MDIOClause::Clause22;
    message.direction = MDIODirection::Write;
    out.clear();
    ASSERT_TRUE(writeMDIO(message, out, recorder.function()));
    EXPECT_EQ(hex(out), "01 02 01 01 05 00 0F 00 34 12");
    EXPECT_TRUE(recorder.take().empty());

    message.data.push_back(0);
    EXPECT_FALSE(writeMDIO(message, out, recorder.function()));
    EXPECT_EQ(recorder.take(), (Entries{{Type::MDIOMessageTooLong, Severity::Error}}));
}

// Five SPI header bytes follow the first 28, the last of them counting the 32-bit words, which
// come low byte first: 28 + 5 + 2 * 4 = 41 bytes. With a count of 0 the shortest record accepted
// is 33 bytes.
TEST(SPIReader, ReadsTheHeaderAndWholeWords)
{
    auto record = BusRecord().u16(14, 0x0102).timestamp(0xF000'0000'0000'0005).size(28);
    record.at(28, {0xA0, 0x34, 0x12, 0xC0, 2, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55});
    const auto frame = std::dynamic_pointer_cast<SPIMessage>(readSPI(record.bytes));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->headerA, 0xA0);
    EXPECT_EQ(frame->headerB, 0x1234);
    EXPECT_EQ(frame->headerC, 0xC0);
    EXPECT_EQ(frame->tag, 0x0102);
    EXPECT_EQ(frame->words, (std::vector<uint32_t>{0x11223344, 0x55667788}));
    EXPECT_EQ(frame->timestamp, 5u);
    // A partial last word would be read past the record.
    record.bytes.pop_back();
    EXPECT_FALSE(readSPI(record.bytes));
    EXPECT_FALSE(readSPI(Bytes(32)));
    EXPECT_TRUE(readSPI(Bytes(33)));
}

// The payload is 13 bytes, five of header and two words of four, and 0D appears twice ahead of it.
// It starts after 38 bytes and ends at 51, so one zero byte is added to reach the even 52.
TEST(SPIWriter, WritesACommandLongPacketOfFiftyTwoBytesForTwoWords)
{
    SPIMessage message;
    message.network = Network(NetID::SPI_01);
    message.headerA = 0xA0;
    message.headerB = 0x1234;
    message.headerC = 0xC0;
    message.words = {0x11223344, 0x55667788};
    test::ReportRecorder recorder;
    Bytes out;
    ASSERT_TRUE(writeSPI(message, out, recorder.function()));
    EXPECT_EQ(hex(out), "0B 36 00 F0 28 00 2C 00 00 00 0D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                        "00 00 00 00 00 00 00 80 48 00 0D 00 A0 34 12 C0 02 44 33 22 11 88 77 66 55 00");
    EXPECT_TRUE(recorder.take().empty());
}

} // namespace
} // namespace zarorv

/*
 * Checks K-line traffic in both directions. On the way in, readKLine is called once per packet
 * record with a KLineAssembly that carries the partial frame from call to call; it returns null
 * until the packet with the end bit completes the frame. On the way out, writeKLine splits one
 * message into packets through a Packetizer. Order matters in the reader tests, since each packet
 * continues whatever the previous calls left in the assembly.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/kline_writer.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/messages/kline_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<test::ReportRecorder::Entry>;

// A K-line packet record counting `count` bytes; byte 4 bit 5 ends the frame.
BusRecord packet(uint8_t count, Bytes inlineBytes, bool last, Bytes spare = {0, 0, 0, 0})
{
    // A packet has room for eight bytes inline at byte 6. Up to four more go into bytes 0, 2, 3
    // and 5, which the record header leaves free; byte 1 is skipped because it belongs to the
    // flags in word 0.
    BusRecord record;
    record.at(0, {spare[0], 0, spare[1], spare[2]}).word(2, static_cast<uint16_t>(count | (spare[3] << 8)));
    // Set after word 2 is written, because that write covers byte 4 and would erase the end bit.
    record.bytes[4] |= last ? 0x20 : 0;
    return record.at(6, std::move(inlineBytes));
}

TEST(KLineReader, AssemblesAFrameOverThreePackets)
{
    KLineAssembly assembly;
    // The first three bytes of a frame become its header, so this packet of eight adds five data
    // bytes. With 12 and 2 from the later packets the frame has 19.
    EXPECT_FALSE(readKLine(packet(8, {0x81, 0x10, 0xF1, 1, 2, 3, 4, 5}, false).bytes, assembly));
    EXPECT_EQ(assembly.packetCount, 1u);
    // Twelve counted: eight inline, then bytes 0, 2, 3 and 5.
    EXPECT_FALSE(readKLine(
        packet(12, {6, 7, 8, 9, 10, 11, 12, 13}, false, {14, 15, 16, 17}).timestamp(0xF000'0000'0000'0009).bytes,
        assembly));
    // Word 0 overwrites byte 0, which is harmless here: with a count of 2 no spare byte is read as
    // data.
    auto last = packet(2, {18, 19}, true).word(0, 0x1000 | 0x0200 | 0x0100).u16(14, 0xABCD);
    last.bytes[4] |= 0x40;
    const auto frame = std::dynamic_pointer_cast<ISO9141Message>(readKLine(last.timestamp(7).bytes, assembly));
    ASSERT_TRUE(frame);
    EXPECT_EQ(assembly.packetCount, 3u);
    // The finished frame leaves the assembly, so the next packet starts a new one. The packet
    // count is kept and can still be read afterwards.
    EXPECT_FALSE(assembly.frame);
    EXPECT_EQ(hex(Bytes(frame->header.begin(), frame->header.end())), "81 10 F1");
    EXPECT_EQ(frame->data, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_TRUE(frame->transmitted);
    EXPECT_TRUE(frame->controlFlagA);
    EXPECT_EQ(frame->statusBits, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(frame->description, 0xABCD);
    // Time and description come from the last packet; the 9 in the middle packet is not kept.
    EXPECT_EQ(frame->timestamp, 7u);
}

TEST(KLineReader, DropsAFirstPacketOfFewerThanThreeBytes)
{
    KLineAssembly assembly;
    // The end bit does not help a packet that cannot fill the header. Nothing is stored, so the
    // next packet is again treated as a first one.
    EXPECT_FALSE(readKLine(packet(2, {0x81, 0x10}, true).bytes, assembly));
    EXPECT_FALSE(assembly.frame);
    const auto frame = readKLine(packet(4, {0x81, 0x10, 0xF1, 0x3E}, true).bytes, assembly);
    ASSERT_TRUE(frame);
    EXPECT_EQ(hex(frame->data), "3E");
}

TEST(KLineReader, DropsAFrameThatWouldPassFiveHundredBytes)
{
    KLineAssembly assembly;
    readKLine(packet(8, {0x81, 0x10, 0xF1}, false).bytes, assembly); // 5 data bytes
    size_t size = 5;
    // Steps of 12 bring the data from 5 to 497 bytes, because one more step would reach 509. The
    // limit counts data only, without the three header bytes.
    while (size + 12 <= kLineAssemblyMaximum) {
        EXPECT_FALSE(readKLine(packet(12, {}, false).bytes, assembly));
        size += 12;
    }
    ASSERT_TRUE(assembly.frame);
    EXPECT_EQ(assembly.frame->data.size(), size);
    // Reaching exactly 500 is allowed; one more byte drops the frame.
    const uint8_t toLimit = static_cast<uint8_t>(kLineAssemblyMaximum - size);
    EXPECT_FALSE(readKLine(packet(toLimit, {}, false).bytes, assembly));
    ASSERT_TRUE(assembly.frame);
    // This packet would end the frame, but the limit is tested first: the 501st byte discards
    // everything collected and no shortened frame is returned.
    EXPECT_FALSE(readKLine(packet(1, {}, true).bytes, assembly));
    EXPECT_FALSE(assembly.frame);
    // The next packet starts a new frame.
    EXPECT_TRUE(readKLine(packet(3, {0x81, 0x10, 0xF1}, true).bytes, assembly));
}

TEST(KLineReader, RefusesAShortRecordWithoutTouchingTheAssembly)
{
    KLineAssembly assembly;
    EXPECT_FALSE(readKLine(Bytes(23), assembly));
    EXPECT_FALSE(assembly.frame);
    EXPECT_EQ(assembly.packetCount, 0u);
}

// Gives each test its own recorder and packetizer, so no report or packet state passes from one
// test to the next.
class KLineWriterTest : public testing::Test {
protected:
    ISO9141Message frameOf(size_t size)
    {
        ISO9141Message message;
        message.network = Network(Network::NetID::ISO9141_01);
        message.header = {0x81, 0x10, 0xF1};
        message.description = 0x0102;
        for (size_t i = 0; i < size; ++i)
            message.data.push_back(static_cast<uint8_t>(i + 1));
        return message;
    }

    test::ReportRecorder recorder;
    // Declared after the recorder because members are initialised in that order and the packetizer
    // takes the recorder's callback.
    Packetizer packetizer{recorder.function()};
};

TEST_F(KLineWriterTest, SplitsTwentyBytesIntoNineAndEleven)
{
    // The old content must be gone afterwards, so the writer replaces the vector instead of
    // appending to it.
    Bytes out = {0x55}; // replaced
    ASSERT_TRUE(writeKLine(frameOf(20), out, recorder.function(), packetizer));
    // The first packet shares its space with the three header bytes and so carries nine data
    // bytes; the second repeats only the description and takes the other eleven. The length field
    // is one more than the packet size without filler: 22 bytes give 17 and 21 give 16. The second
    // packet is odd in size and gets a 41 as filler.
    EXPECT_EQ(hex(out), "AA 0C 17 00 09 00 F9 4E 01 02 81 10 F1 01 02 03 04 05 06 07 08 09 "
                        "AA 0C 16 00 09 00 E9 0D 01 02 0A 0B 0C 0D 0E 0F 10 11 12 13 14 41");
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(KLineWriterTest, ControlFlagSendsOnePacketWithoutHeaderOrData)
{
    auto message = frameOf(20);
    // Either control flag suppresses header and data, although the message still holds both. The
    // packets differ in one byte only, 85 for controlFlagA and 25 for controlFlagB.
    message.controlFlagA = true;
    Bytes out;
    ASSERT_TRUE(writeKLine(message, out, recorder.function(), packetizer));
    EXPECT_EQ(hex(out), "AA 0C 0B 00 09 00 69 85 01 02");
    message.controlFlagA = false;
    message.controlFlagB = true;
    ASSERT_TRUE(writeKLine(message, out, recorder.function(), packetizer));
    EXPECT_EQ(hex(out), "AA 0C 0B 00 09 00 69 25 01 02");
}

TEST_F(KLineWriterTest, RefusesMoreThan4200Bytes)
{
    Bytes out;
    // The single entry expected below also proves that the longest permitted message was written
    // without a report.
    EXPECT_TRUE(writeKLine(frameOf(4200), out, recorder.function(), packetizer));
    EXPECT_FALSE(writeKLine(frameOf(4201), out, recorder.function(), packetizer));
    EXPECT_EQ(recorder.take(), (Entries{{APIEvent::Type::MessageTooLong, APIEvent::Severity::Error}}));
}

} // namespace
} // namespace zarorv

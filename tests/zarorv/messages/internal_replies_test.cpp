/*
 * Checks the readers of fixed-layout replies that a device sends about itself: reset, application
 * error, log text, disk, script, Ethernet link and Fenwa responses. Payloads are written as hex or
 * filled at chosen offsets, so each expected value shows where a field lies and in which byte
 * order. Most tests also try lengths just below the required size, where a reader must return
 * null. Of these readers, AppErrorMessage is the one that is also given a report callback.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/messages/app_error_message.hpp"
#include "zarorv/messages/ethernet_status_message.hpp"
#include "zarorv/messages/fenwa_response_message.hpp"
#include "zarorv/messages/log_data_message.hpp"
#include "zarorv/messages/logical_disk_info_message.hpp"
#include "zarorv/messages/reset_status_message.hpp"
#include "zarorv/messages/script_status_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;

TEST(ResetStatusMessage, ScalesValuesSkipsFlagBit8AndReadsStatusValuesWhenSent)
{
    // The first two 16-bit values are scaled by 25, so 4 gives 100 and 1 gives 25. The flag bytes
    // 01 23 form 0x2301, with bits 0, 8, 9 and 13 set.
    Bytes payload = hex("04 00 01 00 01 23 00 00");
    payload.resize(22);
    auto message = ResetStatusMessage::read(payload);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->scaledValue1, 100u);
    EXPECT_EQ(message->scaledValue2, 25u);
    // Because bit 8 has no entry, flags above it move down by one: bit 9 is index 8 and bit 13 is
    // index 12.
    std::array<bool, 13> flags{};
    flags[0] = flags[8] = flags[12] = true; // bits 0, 9 and 13; bit 8 is dropped
    EXPECT_EQ(message->flags, flags);
    EXPECT_FALSE(message->statusValue1);

    // The two status values are an optional tail at bytes 22 to 25. The shorter reply stays valid
    // and leaves them empty.
    payload.insert(payload.end(), {0x34, 0x12, 0x78, 0x56});
    message = ResetStatusMessage::read(payload);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->statusValue1, 0x1234);
    EXPECT_EQ(message->statusValue2, 0x5678);

    EXPECT_FALSE(ResetStatusMessage::read(Bytes(21)));
}

TEST(AppErrorMessage, NeedsAllFourValuesAndReportsOtherwise)
{
    test::ReportRecorder recorder;
    // Two 16-bit values come first, then two 32-bit values, which makes 12 bytes.
    const auto message = AppErrorMessage::read(hex("01 00 02 00 03 00 00 00 04 00 00 00"), recorder.function());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->network.getNetID(), Network::NetID::APP_ERROR);
    EXPECT_EQ(message->value1, 1);
    EXPECT_EQ(message->value2, 2);
    EXPECT_EQ(message->value3, 3u);
    EXPECT_EQ(message->value4, 4u);
    EXPECT_TRUE(recorder.take().empty());

    // Each pass expects exactly one entry, so every refusal must report once and take() must clear
    // what it returns. Size 0 is refused and reported like any other short payload.
    for (size_t size : {0, 1, 11}) {
        EXPECT_FALSE(AppErrorMessage::read(Bytes(size), recorder.function()));
        EXPECT_EQ(recorder.take(), (std::vector<test::ReportRecorder::Entry>{
                                       {APIEvent::Type::AppErrorParsingFailure, APIEvent::Severity::Error}}));
    }
}

TEST(LogDataMessage, KeepsUtf16UnitsAndRefusesOddLengths)
{
    // Each pair of bytes is one little-endian unit, so AC 20 becomes 0x20AC, the euro sign. An odd
    // count would leave half a unit and refuses the text.
    const auto message = LogDataMessage::read(hex("48 00 69 00 AC 20"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->network.getNetID(), Network::NetID::DATA_TO_HOST);
    EXPECT_EQ(message->text, L"Hi\u20AC");
    EXPECT_FALSE(LogDataMessage::read(hex("48 00 69")));
}

TEST(LogicalDiskInfoMessage, ConnectedFromTheFirstWord)
{
    // The first word is 0x0100, with only its high byte set, and this must already count as
    // connected. Clearing that byte makes the word zero and the disk disconnected.
    Bytes payload = hex("00 01 02 00 00 00 03 00 00 00 04 00 00 00");
    auto message = LogicalDiskInfoMessage::read(payload);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->connected);
    EXPECT_EQ(message->value1, 2u);
    EXPECT_EQ(message->value3, 4u);
    payload[1] = 0;
    EXPECT_FALSE(LogicalDiskInfoMessage::read(payload)->connected);
    // The layout has 2 + 3 * 4 = 14 bytes; one less is refused.
    EXPECT_FALSE(LogicalDiskInfoMessage::read(std::span(payload).first(13)));
}

TEST(ScriptStatusMessage, NeedsExactly66Bytes)
{
    Bytes payload(66);
    payload[0] = 0x04;                      // running
    payload[1] = 0x80;                      // bit 15
    payload[4] = 7;                         // value1
    // The 64-bit value arrives as two 32-bit halves with the high half first, while each half is
    // little-endian. The 1 at byte 32 therefore lands in bit 32.
    payload[32] = 0x01;                     // high half of value64
    payload[36] = 0x02;                     // low half
    payload[46] = 0x0C, payload[47] = 0x00; // version 12
    payload[59] = 3;
    payload[62] = 0x00, payload[63] = 0x02; // 512 KB
    const auto message = ScriptStatusMessage::read(payload);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->running);
    EXPECT_TRUE(message->flag15);
    EXPECT_EQ(message->value1, 7u);
    EXPECT_EQ(message->value64, 0x0000000100000002u);
    EXPECT_EQ(message->version, 12);
    EXPECT_EQ(message->errorCount, 3);
    EXPECT_EQ(message->maxSizeKb, 512);

    // A longer payload is refused too, unlike in readers that ignore extra bytes, so any change of
    // the layout size needs a change of the reader.
    for (size_t size : {65, 67}) {
        payload.resize(size);
        EXPECT_FALSE(ScriptStatusMessage::read(payload)) << size;
    }
}

// For a row that does not decode, codeA and codeB are placeholders that the test never compares.
struct EthernetStatusCase {
    const char* name;
    const char* data;
    bool decodes;
    uint8_t codeA;
    uint8_t codeB;
};

class EthernetStatusTest : public testing::TestWithParam<EthernetStatusCase> {};

TEST_P(EthernetStatusTest, MapsCodesByPortKind)
{
    const auto& c = GetParam();
    const auto bytes = hex(c.data);
    const auto message = EthernetStatusMessage::read(bytes);
    // The outcome is asserted before the early return, so a reply that should decode but does not
    // fails here instead of passing silently.
    ASSERT_EQ(bool(message), c.decodes);
    if (!message)
        return;
    EXPECT_EQ(message->type, Message::Type::EthernetStatus);
    EXPECT_EQ(message->flagA, bytes[0] != 0);
    EXPECT_EQ(message->flagB, bytes[2] != 0);
    EXPECT_EQ(message->codeA, c.codeA);
    EXPECT_EQ(message->codeB, c.codeB);
    // The network is a 16-bit value at bytes 3 and 4, between the second flag and the code for
    // codeB in byte 5.
    EXPECT_EQ(message->network.getNetID(), static_cast<Network::NetID>(wire::loadU16(&bytes[3])));
}

// ETHERNET_01 is 93 (0x5D), AE_01 17 (0x11), DWCAN_01 1.
INSTANTIATE_TEST_SUITE_P(Frames, EthernetStatusTest,
                         testing::Values(EthernetStatusCase{"EthernetLinkUp", "01 00 01 5D 00 00", true, 1, 4},
                                         EthernetStatusCase{"EthernetUnknownSpeed", "00 03 00 5D 00 FF", true, 0, 3},
                                         EthernetStatusCase{"EthernetCode3", "00 06 00 5D 00 03", true, 6, 0},
                                         EthernetStatusCase{"AutomotiveCodes", "00 02 00 11 00 02", true, 3, 2},
                                         EthernetStatusCase{"AutomotiveHasNoCode3", "00 02 00 11 00 03", false, 0, 0},
                                         EthernetStatusCase{"UnknownCodeA", "00 07 00 5D 00 00", false, 0, 0},
                                         EthernetStatusCase{"NotAnEthernetPort", "00 00 00 01 00 00", false, 0, 0},
                                         EthernetStatusCase{"CutShort", "00 00 00 5D 00", false, 0, 0}),
                         caseName);

TEST(FenwaResponseMessage, InfoFormWithRecordsAndTail)
{
    // Ten bytes of header end with a 16-bit count of records, here one. A record has 38 bytes, so
    // the whole form needs 48, and 47 are refused.
    Bytes payload = hex("10 00 00 00 00 07 34 12 01 00");
    Bytes record(38);
    record[0] = 0xAB;
    payload.insert(payload.end(), record.begin(), record.end());
    EXPECT_FALSE(Fenwa::ResponseMessage::read(std::span(payload).first(47)));

    auto message = Fenwa::ResponseMessage::read(payload);
    // The info part is optional within a valid message, so both are asserted before it is
    // dereferenced.
    ASSERT_TRUE(message && message->info);
    EXPECT_EQ(message->responseTo, 0x10);
    EXPECT_EQ(message->info->infoKind, 7);
    EXPECT_EQ(message->info->infoValue, 0x1234);
    ASSERT_EQ(message->info->entries.size(), 1u);
    EXPECT_EQ(message->info->entries[0][0], 0xAB);
    EXPECT_EQ(message->info->infoTail, 0);

    // The tail is a 16-bit value. One extra byte is not enough and leaves it 0 without refusing
    // the message; with the second byte it becomes 0x005C.
    payload.push_back(0x5C);
    EXPECT_EQ(Fenwa::ResponseMessage::read(payload)->info->infoTail, 0);
    payload.push_back(0x00);
    EXPECT_EQ(Fenwa::ResponseMessage::read(payload)->info->infoTail, 0x5C);
}

TEST(FenwaResponseMessage, ValueResultAndTextForms)
{
    // The value is a 32-bit number at byte 10, which gives this form a minimum of 14 bytes.
    auto message = Fenwa::ResponseMessage::read(hex("13 00 00 00 00 00 00 00 00 00 78 56 34 12"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->responseTo, 0x13);
    EXPECT_EQ(message->value, 0x12345678u);
    EXPECT_TRUE(message->success);

    // In this form the answered command is read from byte 4, so responseTo is 0x21 and not the
    // leading 0x14.
    message = Fenwa::ResponseMessage::read(hex("14 00 00 00 21 00 00 00"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->responseTo, 0x21);
    EXPECT_FALSE(message->success);

    // The text starts at byte 4 and ends at the first zero. The 0x41 bytes behind it fill the form
    // to 22 bytes and must not show up in the text.
    Bytes text = hex("16 00 00 00 6F 6B 00");
    text.resize(22, 0x41);
    message = Fenwa::ResponseMessage::read(text);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "ok");
}

TEST(FenwaResponseMessage, RefusesShortFormsUnknownFormsAndUnterminatedText)
{
    // All 18 text bytes are filled and none is zero, so the text has no end within the payload.
    Bytes unterminated = hex("16 00 00 00");
    unterminated.resize(22, 0x41);
    // The short text payload does contain a terminator, but a fixed size of 22 bytes is still
    // required. 0x15 is a form the reader does not know, so length plays no part there.
    for (const Bytes& payload :
         {hex("13 00 00"), hex("13 00 00 00 00 00 00 00 00 00 78 56 34"), hex("14 00 00 00 21 00 00"),
          hex("16 00 00 00 6F 6B 00"), hex("15 00 00 00"), unterminated})
        EXPECT_FALSE(Fenwa::ResponseMessage::read(payload)) << hex(payload);
}

} // namespace
} // namespace zarorv

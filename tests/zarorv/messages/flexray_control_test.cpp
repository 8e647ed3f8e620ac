/*
 * Checks the bytes of FlexRay controller requests and the decoding of the replies. Requests start
 * with controller and a 16-bit length; replies have only controller and opcode ahead of their
 * 32-bit words. Opcode 4 replies are also split into status fields, and these need all eight
 * words.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/messages/flexray_control_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;

TEST(FlexRayControlMessage, RegisterRequests)
{
    // The register address is sent divided by four: 0x0380 becomes E0 00 and 0x0084 becomes 21 00.
    // The length counts from the opcode on, so a write has 1 + 2 + 4 = 7 bytes.
    EXPECT_EQ(hex(FlexRayControlMessage::buildReadRegister(1, 0x0380, 1)), "01 04 00 01 E0 00 01");
    EXPECT_EQ(hex(FlexRayControlMessage::buildWriteRegister(0, 0x0084, 0x12345678)), "00 07 00 02 21 00 78 56 34 12");
}

TEST(FlexRayControlMessage, MessageBufferDataIsCutOrFilled)
{
    struct Case {
        uint8_t length;
        Bytes data;
        const char* body;
    };
    // The requested length decides the size, not the data given. Six source bytes are cut to 4;
    // two bytes with length 6 are filled with zeros to two whole words, so the length field is 3 +
    // 8 = 0B.
    const Case cases[] = {
        {4, {1, 2, 3, 4, 5, 6}, "00 07 00 03 09 01 01 02 03 04"},
        {6, {1, 2}, "00 0B 00 03 09 02 01 02 00 00 00 00 00 00"},
        {0, {1}, "00 03 00 03 09 00"},
        {1, {7}, "00 05 00 03 09 00 07 00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(FlexRayControlMessage::buildWriteMessageBuffer(0, 9, c.data, c.length)), c.body) << int(c.length);
}

TEST(FlexRayControlMessage, ReadsRegisterWords)
{
    // Words are little-endian, and the final FF does not fill a word, so it is dropped without
    // refusing the reply.
    const auto message = FlexRayControlMessage::read(hex("01 01 78 56 34 12 04 03 02 01 FF"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, Message::Type::FlexRayControl);
    EXPECT_TRUE(message->decoded);
    EXPECT_EQ(message->controller, 1);
    EXPECT_EQ(message->opcode, 1);
    EXPECT_EQ(message->words, (std::vector<uint32_t>{0x12345678, 0x01020304}));
}

TEST(FlexRayControlMessage, ReadsStatusFromEightWords)
{
    Bytes payload = {0, 4};
    // Two leading bytes and eight words of four bytes. A word offset is therefore two less than
    // the payload index used below.
    payload.resize(2 + 32);
    payload[2] = 0xC5;                      // status byte 5 under two high bits
    payload[18] = 0x34, payload[19] = 0x12; // u16 at word byte 16
    payload[20] = 0x78, payload[21] = 0x56; // u16 at 18
    payload[26] = 0x01;                     // u32 at 24
    payload[33] = 0x80;                     // u32 at 28
    const auto message = FlexRayControlMessage::read(payload);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->words.size(), 8u);
    EXPECT_EQ(message->statusByte, 5);
    EXPECT_EQ(message->status16a, 0x1234);
    EXPECT_EQ(message->status16b, 0x5678);
    EXPECT_EQ(message->status32a, 1u);
    EXPECT_EQ(message->status32b, 0x80000000u);

    // With 31 bytes only seven words are complete. The register reply above tolerates a partial
    // word, but a status reply is refused.
    payload.pop_back();
    EXPECT_FALSE(FlexRayControlMessage::read(payload));
}

TEST(FlexRayControlMessage, RefusesOtherControllersAndOpcodes)
{
    // Two payloads are too short for controller and opcode, one names controller 2, and the others
    // carry opcodes 2 and 3, which appear in write requests but are not accepted in replies.
    for (const char* payload : {"", "00", "02 01 00 00 00 00", "00 02 00 00 00 00", "00 03"})
        EXPECT_FALSE(FlexRayControlMessage::read(hex(payload))) << payload;
}

} // namespace
} // namespace zarorv

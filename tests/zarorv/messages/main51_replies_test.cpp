/*
 * Decodes fixed byte strings into serial number, version and hardware information messages and
 * compares the fields. Each payload starts with a command byte, and the length decides how much
 * can be read: the serial number reply gives up its optional fields one by one as it shrinks,
 * while a hardware information reply that is one byte short is refused outright.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/messages/hardware_info.hpp"
#include "zarorv/messages/serial_number_message.hpp"
#include "zarorv/messages/version_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::hex;
using Versions = std::vector<std::optional<DeviceAppVersion>>;

TEST(SerialNumberMessage, FieldsArriveWithTheLengthOfThePayload)
{
    const auto full =
        hex("A1 D0 D3 9F 6B 00 00 00 00 02 00 5A 01 02 03 50 43 42 2D 30 30 34 32 00 00 00 00 00 00 00 00");
    auto message = SerialNumberMessage::read(full);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, Message::Type::Main51);
    EXPECT_EQ(message->command, 0xA1);
    EXPECT_TRUE(message->data.empty());
    // The four bytes after the command, low byte first, are 0x6B9FD3D0, which is TV1234 written in
    // base 36.
    EXPECT_EQ(message->serial, "TV1234");
    EXPECT_TRUE(message->hasMacAddress);
    EXPECT_EQ(message->macAddress, (std::array<uint8_t, 6>{0x02, 0x00, 0x5A, 0x01, 0x02, 0x03}));
    EXPECT_TRUE(message->hasPcbSerial);
    // The field is 16 bytes wide; the text ends at the first zero.
    EXPECT_EQ(message->pcbSerial, "PCB-0042");

    // One byte short of the PCB serial's end at 31: the whole field counts as absent, though its
    // text would still be complete.
    message = SerialNumberMessage::read(std::span(full).first(30));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->hasMacAddress);
    EXPECT_FALSE(message->hasPcbSerial);

    // The MAC address fills bytes 9 to 14, so 14 bytes cut off its last one.
    message = SerialNumberMessage::read(std::span(full).first(14));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->serial, "TV1234");
    EXPECT_FALSE(message->hasMacAddress);

    // Command and serial need five bytes; with four there is no message at all.
    EXPECT_FALSE(SerialNumberMessage::read(std::span(full).first(4)));
}

struct VersionCase {
    const char* name;
    const char* payload;
    bool decodes;
    bool mainChip;
    Versions versions;
};

class VersionMessageTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionMessageTest, Reads)
{
    const auto& c = GetParam();
    const auto message = VersionMessage::read(hex(c.payload));
    // Must be an assertion: going on after a mismatch could dereference an empty result.
    ASSERT_EQ(bool(message), c.decodes);
    if (!message)
        return;
    EXPECT_EQ(message->type, Message::Type::DeviceVersion);
    EXPECT_EQ(message->mainChip, c.mainChip);
    EXPECT_EQ(message->versions, c.versions);
}

// A3 answers for the main chip and is valid even without entries, while A9 needs both version
// bytes. An entry without a version stays in the list as nullopt, so the entries after it keep
// their positions.
INSTANTIATE_TEST_SUITE_P(Replies, VersionMessageTest,
                         testing::Values(VersionCase{"MainWithPartialEntry",
                                                     "A3 01 04 02 00 00 00 01 05",
                                                     true,
                                                     true,
                                                     {DeviceAppVersion{4, 2}, std::nullopt}},
                                         VersionCase{"MainWithoutEntries", "A3", true, true, {}},
                                         VersionCase{"Further", "A9 03 07", true, false, {DeviceAppVersion{3, 7}}},
                                         VersionCase{"FurtherCutShort", "A9 03", false, false, {}},
                                         VersionCase{"OtherCommand", "A1 03 07", false, false, {}},
                                         VersionCase{"Empty", "", false, false, {}}),
                         caseName);

TEST(HardwareInfo, ReadsDateAndRevisions)
{
    // The year is stored low byte first: E5 07 is 0x07E5, or 2021. Revision 2.1 and bootloader 3.4
    // are separated by a byte that no field checked here shows.
    const auto message = HardwareInfo::read(hex("B7 00 05 0C E5 07 02 01 00 03 04"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, Message::Type::HardwareInfo);
    EXPECT_EQ(message->manufactureDate.day, 5);
    EXPECT_EQ(message->manufactureDate.month, 12);
    EXPECT_EQ(message->manufactureDate.year, 2021);
    EXPECT_EQ(message->hardwareRevision.major, 2);
    EXPECT_EQ(message->hardwareRevision.minor, 1);
    EXPECT_EQ(message->bootloaderVersion.major, 3);
    EXPECT_EQ(message->bootloaderVersion.minor, 4);

    EXPECT_FALSE(HardwareInfo::read(hex("B7 00 05 0C E5 07 02 01 00 03")));
}

} // namespace
} // namespace zarorv

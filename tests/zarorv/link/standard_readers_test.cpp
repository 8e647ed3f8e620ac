// The decoder with the readers every device uses: ORVIX packets and short bus records.

#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/bus_record_builder.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/messages/ethernet_status_message.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::BusRecord;
using test::hex;
using NetID = Network::NetID;
using Entries = std::vector<test::ReportRecorder::Entry>;

class StandardReaders : public testing::Test {
protected:
    // Wraps the payload in a packet of the given network and decodes it. Each call also checks
    // that the return value agrees with the message: true comes with a message, false with null.
    std::shared_ptr<Message> decode(NetID netid, std::vector<uint8_t> payload)
    {
        auto packet = std::make_shared<Packet>(Packet{Network(netid, true), std::move(payload)});
        std::shared_ptr<Message> message;
        const bool decoded = decoder.decode(message, packet);
        EXPECT_EQ(decoded, message != nullptr);
        return message;
    }

    test::ReportRecorder recorder;
    // Must stay below `recorder`: members are initialised in the order of declaration, and the
    // decoder is built with the recorder's function.
    Decoder decoder{recorder.function(), MessageReaders::standard()};
};

TEST_F(StandardReaders, OrvixEthernetStatusFrameBecomesLive)
{
    // CAN id 0x162, six data bytes: link flag, code 0, flag, port ETHERNET_01, code 0.
    const auto record = BusRecord().word(0, 0x162 << 2).word(2, 6).at(6, {1, 0, 1, 93, 0, 0}).timestamp(40);
    const auto status = std::dynamic_pointer_cast<EthernetStatusMessage>(decode(NetID::ORVIX, record.bytes));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->type, Message::Type::EthernetStatus);
    // The packet came in on ORVIX, but the message carries the network that the port byte, 93,
    // selects.
    EXPECT_EQ(status->network.getNetID(), NetID::ETHERNET_01);
    EXPECT_TRUE(status->flagA);
    // The raw codes are translated, not copied: 0 becomes 1 here and 4 in `codeB`.
    EXPECT_EQ(status->codeA, 1);
    EXPECT_TRUE(status->flagB);
    EXPECT_EQ(status->codeB, 4);
    // 40 in the record becomes 1000, a factor of 25; the CAN frame in the next test agrees, with 2
    // becoming 50.
    EXPECT_EQ(status->timestamp, 1000u);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(StandardReaders, OrvixCanFrameOfAnotherIdIsACanMessage)
{
    const auto record = BusRecord().word(0, 0x048C).word(2, 2).at(6, {0x11, 0x22}).timestamp(2);
    const auto frame = std::dynamic_pointer_cast<CANMessage>(decode(NetID::ORVIX, record.bytes));
    ASSERT_TRUE(frame);
    // The id sits above the two lowest bits of word 0: 0x048C >> 2 is 0x123.
    EXPECT_EQ(frame->arbitrationId, 0x123u);
    EXPECT_EQ(hex(frame->data), "11 22");
    EXPECT_EQ(frame->network.getNetID(), NetID::ORVIX);
    EXPECT_EQ(frame->timestamp, 50u);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(StandardReaders, OrvixStatusWithUnknownCodesIsADecodingError)
{
    // The first code is 9 here, where the accepted status has 0. The frame is refused with an
    // error and does not fall back to a plain CAN message.
    const auto record = BusRecord().word(0, 0x162 << 2).word(2, 6).at(6, {1, 9, 1, 93, 0, 0});
    EXPECT_FALSE(decode(NetID::ORVIX, record.bytes));
    EXPECT_EQ(recorder.take(), (Entries{{APIEvent::Type::PacketDecodingError, APIEvent::Severity::Error}}));
}

TEST_F(StandardReaders, OrvixCanErrorReportIsADecodingError)
{
    // 0x0100 in word 2 makes this an error report, so no CAN message may come out of it.
    EXPECT_FALSE(decode(NetID::ORVIX, BusRecord().word(2, 0x0100).bytes));
    EXPECT_EQ(recorder.take(), (Entries{{APIEvent::Type::PacketDecodingError, APIEvent::Severity::Error}}));
}

struct ShortCase {
    const char* name;
    NetID netid;
    std::vector<uint8_t> accepted; // one byte less is refused
};

class ShortRecord : public testing::TestWithParam<ShortCase> {};

// Each kind's smallest record decodes; one byte less gives nothing and one decoding error.
TEST_P(ShortRecord, OneByteBelowTheMinimumIsRefused)
{
    test::ReportRecorder recorder;
    Decoder decoder{recorder.function(), MessageReaders::standard()};
    auto bytes = GetParam().accepted;
    // Shared by both decodes: the first leaves a message in it, so the null check after the second
    // shows that a failed decode clears the old one.
    std::shared_ptr<Message> message;
    EXPECT_TRUE(decoder.decode(message, std::make_shared<Packet>(Packet{Network(GetParam().netid, true), bytes})));
    EXPECT_TRUE(recorder.take().empty());

    bytes.pop_back();
    EXPECT_FALSE(decoder.decode(message, std::make_shared<Packet>(Packet{Network(GetParam().netid, true), bytes})));
    EXPECT_FALSE(message);
    EXPECT_EQ(recorder.take(), (Entries{{APIEvent::Type::PacketDecodingError, APIEvent::Severity::Error}}));
}

// `size` counts the whole record, while `length` is only written into the field at byte 26, the
// end of the 28-byte head. Nothing ties the two together, so the caller has to pass a matching
// pair.
std::vector<uint8_t> withLength(size_t size, uint16_t length, uint16_t word0 = 0, uint16_t word1 = 0)
{
    return BusRecord(size).word(0, word0).word(1, word1).u16(26, length).bytes;
}

// Where a size is a sum, 28 is the head and the rest follows it. EthernetWithFcs has 28 + 6 bytes
// and announces 6, so with one byte less only 5 are left. Ethernet announces none, so there the
// lost byte cuts into the length field itself.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShortRecord,
    testing::Values(ShortCase{"Can", NetID::DWCAN_01, BusRecord().bytes},
                    ShortCase{"CanFdData", NetID::DWCAN_01,
                              BusRecord(28 + 4).word(0, 0x2000).word(2, 9).timestamp(test::timestampFlag63).bytes},
                    ShortCase{"Ethernet", NetID::ETHERNET_01, withLength(28, 0)},
                    ShortCase{"EthernetWithFcs", NetID::ETHERNET_01, withLength(28 + 6, 6, 1)},
                    ShortCase{
                        "FlexRayFrame", NetID::FLEXRAY_01,
                        BusRecord(28 + 2).word(1, 1 << 1).u16(26, 6).timestamp(test::timestampFlag63).word(3, 5).bytes},
                    ShortCase{"Lin", NetID::LIN_01, BusRecord().word(2, 1).bytes},
                    ShortCase{"A2B", NetID::A2B_01, BusRecord(29).bytes},
                    ShortCase{"Spi", NetID::SPI_01, BusRecord(33 + 4).bytes},
                    ShortCase{"I2C", NetID::I2C_01, withLength(28 + 3, 3, 0, 1 << 1)},
                    ShortCase{"Mdio", NetID::MDIO_01, BusRecord(28).bytes}),
    caseName);

} // namespace
} // namespace zarorv

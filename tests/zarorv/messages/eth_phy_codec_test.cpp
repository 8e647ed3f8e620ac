/*
 * Writes register accesses to an Ethernet PHY into a request body, reads such a body back and
 * checks what either direction turns down. A body is a four-byte header and one eight-byte entry
 * per access. The writer reports an error and leaves the output empty, whereas the reader reports
 * only a body too short for the header and otherwise returns a message without entries.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/messages/eth_phy_codec.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::hex;
using Bytes = std::vector<uint8_t>;
using Entries = std::vector<test::ReportRecorder::Entry>;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

// Nearly every field has a value of its own, so that swapped fields or nibbles show in the bytes.
PhyMessage clause45Access()
{
    PhyMessage phy;
    phy.flagA = true;
    phy.clause45 = true;
    phy.nibbleA = 3;
    phy.nibbleB = 0xA;
    phy.phyAddress = 5;
    phy.device = 1;
    phy.regAddress = 0x1234;
    phy.regValue = 0xBEEF;
    return phy;
}

// Each access is copied into its own object, so a test can go on using the one it passed in.
EthPhyMessage requestOf(std::vector<PhyMessage> accesses)
{
    EthPhyMessage message;
    for (const auto& phy : accesses)
        message.messages.push_back(std::make_shared<PhyMessage>(phy));
    return message;
}

class EthPhyCodecTest : public testing::Test {
protected:
    test::ReportRecorder recorder;
};

TEST_F(EthPhyCodecTest, WritesTheBodyAndReadsItBack)
{
    PhyMessage clause22;
    clause22.flagB = true;
    clause22.phyAddress = 31;
    clause22.regAddress = 31;
    clause22.regValue = 0x0102;
    Bytes body;
    ASSERT_TRUE(writeEthPhy(requestOf({clause45Access(), clause22}), body, recorder.function()));
    // The header has the count 2 first and the entry size 08 last. In the first entry 05 combines
    // flag A and clause 45, and A3 is nibble B above nibble A; register and value follow low byte
    // first. In the second entry 02 is flag B.
    EXPECT_EQ(hex(body), "02 00 01 08 05 A3 05 01 34 12 EF BE 02 00 1F 00 1F 00 02 01");

    const auto read = readEthPhy(body, recorder.function());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, Message::Type::EthernetPhyRegister);
    ASSERT_EQ(read->messages.size(), 2u);
    const auto& phy = *read->messages[0];
    EXPECT_TRUE(phy.flagA);
    EXPECT_FALSE(phy.flagB);
    EXPECT_TRUE(phy.clause45);
    EXPECT_EQ(phy.nibbleA, 3);
    EXPECT_EQ(phy.nibbleB, 0xA);
    EXPECT_EQ(phy.phyAddress, 5);
    EXPECT_EQ(phy.device, 1);
    EXPECT_EQ(phy.regAddress, 0x1234);
    EXPECT_EQ(phy.regValue, 0xBEEF);
    EXPECT_TRUE(read->messages[1]->flagB);
    EXPECT_EQ(read->messages[1]->regValue, 0x0102);
    EXPECT_TRUE(recorder.take().empty());
}

// Addresses end at 31, and so do clause-22 registers, while clause 45 takes 0x1234. In two cases a
// valid access comes before the bad one, and the body must still stay empty.
TEST_F(EthPhyCodecTest, WriterValidation)
{
    auto farPhy = clause45Access();
    farPhy.phyAddress = 32;
    auto farDevice = clause45Access();
    farDevice.device = 32;
    PhyMessage farRegister;
    farRegister.regAddress = 32;
    auto withEmptySlot = requestOf({clause45Access()});
    withEmptySlot.messages.push_back(nullptr);

    struct Case {
        const char* name;
        EthPhyMessage message;
        Type event;
    };
    const Case cases[] = {
        {"no accesses", requestOf({}), Type::RequiredParameterNull},
        {"129 accesses", requestOf(std::vector<PhyMessage>(129)), Type::MessageTooLong},
        {"PHY address 32", requestOf({clause45Access(), farPhy}), Type::ParameterOutOfRange},
        {"clause-45 device 32", requestOf({farDevice}), Type::ParameterOutOfRange},
        {"clause-22 register 32", requestOf({farRegister}), Type::ParameterOutOfRange},
        {"empty slot", withEmptySlot, Type::RequiredParameterNull},
    };
    for (const auto& c : cases) {
        Bytes body;
        EXPECT_FALSE(writeEthPhy(c.message, body, recorder.function())) << c.name;
        EXPECT_TRUE(body.empty()) << c.name;
        EXPECT_EQ(recorder.take(), (Entries{{c.event, Severity::Error}})) << c.name;
    }

    // 128 accesses are the most a request may hold, giving 4 + 8 * 128 = 1028 bytes.
    Bytes body;
    EXPECT_TRUE(writeEthPhy(requestOf(std::vector<PhyMessage>(128)), body, recorder.function()));
    EXPECT_EQ(body.size(), 4u + 8 * 128);
}

// Three bytes don't make a header, so the result is null and reported. The other bodies have a
// wrong third byte, an entry size of 7, a byte missing, a byte left over, or 129 entries (0x81) of
// matching length. Each gives a message with no entries and no report, so a caller has to look at
// the entries as well as the pointer.
TEST_F(EthPhyCodecTest, ReaderKeepsEntriesOnlyOfAWellFormedBody)
{
    EXPECT_FALSE(readEthPhy(hex("01 00 01"), recorder.function()));
    EXPECT_EQ(recorder.take(), (Entries{{Type::RequiredParameterNull, Severity::Error}}));

    Bytes tooMany = hex("81 00 01 08");
    tooMany.resize(4 + 8 * 129);
    for (const Bytes& payload :
         {hex("01 00 02 08 05 A3 05 01 34 12 EF BE"), hex("01 00 01 07 05 A3 05 01 34 12 EF"),
          hex("01 00 01 08 05 A3 05 01 34 12 EF"), hex("01 00 01 08 05 A3 05 01 34 12 EF BE 00"), tooMany}) {
        const auto message = readEthPhy(payload, recorder.function());
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->messages.empty()) << hex(payload);
    }
    EXPECT_TRUE(recorder.take().empty());
}

} // namespace
} // namespace zarorv

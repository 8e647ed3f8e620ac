/*
 * Tests how bit rates are read from and stored in the raw settings block. Getters read the device
 * block and setters change the working block, so the tests put bytes into the first and compare
 * the second as a whole, which also catches stray writes. CAN kinds store an index into a rate
 * table, while LIN stores the rate itself. The remaining tests cover refusals: rates not in the
 * table, wrong network types, missing or cut records, and settings that are not loaded, read-only
 * or unavailable.
 */
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/models/settings/brelo4_1_settings.hpp"
#include "zarorv/models/settings/orvix_toven2_settings.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::error;
using Type = APIEvent::Type;
using NetID = Network::NetID;

// TOVEN 2 records: DWCAN_01 at 2 with its FD record at 14, SWCAN_01 at 178, LSFTCAN_01 at 210,
// LIN_01 at 234.
constexpr size_t dwcan01At = 2;
// The FD record has its index at byte 1, while the CAN, SWCAN and LSFTCAN records have theirs at
// byte 2.
constexpr size_t dwcan01FdAt = 14;
constexpr size_t swcan01At = 178;
constexpr size_t lsftcan01At = 210;
constexpr size_t lin01At = 234;

class BitRates : public ::testing::Test {
protected:
    // A filler other than zero makes the bytes that a setter clears visible as changes. As an
    // index, 0x5A is 90 and outside the table, so a test must store its own index before it reads
    // a rate.
    BitRates() { test::loadBlock(settings, std::vector<uint8_t>(936, 0x5A)); }

    // Reading the events empties the recorder, so each check covers what happened since the one
    // before.
    std::vector<test::ReportRecorder::Entry> events() { return device.recorder.take(); }
    // The working block with the bytes the test expects changed.
    std::vector<uint8_t> expectedWorking(std::initializer_list<std::pair<size_t, uint8_t>> changes) const
    {
        // Starts from the device block, which setters leave alone, so every byte not listed must
        // still have its loaded value.
        auto block = settings.deviceBlock;
        for (const auto& [at, value] : changes)
            block[at] = value;
        return block;
    }

    // Must come before settings, which is constructed from it; members are built in the order of
    // their declaration.
    test::SettingsTestDevice device;
    OrvixTOVEN2Settings settings{device};
    const Network dwcan01{NetID::DWCAN_01};
    const Network lin01{NetID::LIN_01};
};

TEST_F(BitRates, ReadsTheRateOfTheStoredIndex)
{
    settings.deviceBlock[dwcan01At + 2] = 8;
    EXPECT_EQ(settings.getBaudrateFor(dwcan01), 500000);
    settings.deviceBlock[swcan01At + 2] = 1;
    EXPECT_EQ(settings.getBaudrateFor(Network(NetID::SWCAN_01)), 33000);
    settings.deviceBlock[lsftcan01At + 2] = 6;
    EXPECT_EQ(settings.getBaudrateFor(Network(NetID::LSFTCAN_01)), 125000);
    // LIN has no index: the four bytes at the start of the record are the rate.
    wire::storeU32(settings.deviceBlock.data() + lin01At, 19200);
    EXPECT_EQ(settings.getBaudrateFor(lin01), 19200);
    settings.deviceBlock[dwcan01FdAt + 1] = 12;
    EXPECT_EQ(settings.getFDBaudrateFor(dwcan01), 2000000);
    EXPECT_TRUE(events().empty());
}

TEST_F(BitRates, AnIndexOutsideTheTableHasNoRate)
{
    // The first index without a rate; 17 is still valid and stands for 10000000 in the FD test
    // below.
    settings.deviceBlock[dwcan01At + 2] = 18;
    EXPECT_EQ(settings.getBaudrateFor(dwcan01), -1);
    settings.deviceBlock[dwcan01FdAt + 1] = 18;
    EXPECT_EQ(settings.getFDBaudrateFor(dwcan01), -1);
    EXPECT_EQ(events(), (std::vector{error(Type::BaudrateNotFound), error(Type::BaudrateNotFound)}));
}

TEST_F(BitRates, StoresACanRateAsItsIndexWithFixedTimingAndNoAutoBaud)
{
    ASSERT_TRUE(settings.setBaudrateFor(dwcan01, 1000000));
    // 1000000 is stored as index 10. Bytes 1 and 10 of the record are cleared along with it, so
    // that the new index is not overridden by other timing or by automatic detection.
    EXPECT_EQ(settings.workingBlock, expectedWorking({{dwcan01At + 1, 0}, {dwcan01At + 2, 10}, {dwcan01At + 10, 0}}));
    EXPECT_TRUE(events().empty());
}

TEST_F(BitRates, StoresAnSwcanRateWithItsAutoBaudByteCleared)
{
    ASSERT_TRUE(settings.setBaudrateFor(Network(NetID::SWCAN_01), 33000));
    // The SWCAN record has its auto baud byte at 12, not at 10 as in the CAN record.
    EXPECT_EQ(settings.workingBlock, expectedWorking({{swcan01At + 1, 0}, {swcan01At + 2, 1}, {swcan01At + 12, 0}}));
}

TEST_F(BitRates, AcceptsFaultTolerantCanRatesAboveTheClassicLimit)
{
    // The 1000000 limit holds for DWCAN but not here: 2000000 is accepted and stored as index 12,
    // the same index FD uses for it.
    ASSERT_TRUE(settings.setBaudrateFor(Network(NetID::LSFTCAN_01), 2000000));
    EXPECT_EQ(settings.workingBlock,
              expectedWorking({{lsftcan01At + 1, 0}, {lsftcan01At + 2, 12}, {lsftcan01At + 10, 0}}));
}

TEST_F(BitRates, RefusesRatesOutsideTheTablesAndClassicCanAboveOneMegabit)
{
    // One above the classic limit is reported as missing FD settings, not as an unknown rate, so
    // the limit is checked before the table. 123 is below the limit and fails in the table.
    EXPECT_FALSE(settings.setBaudrateFor(dwcan01, 1000001));
    EXPECT_FALSE(settings.setBaudrateFor(dwcan01, 123));
    EXPECT_FALSE(settings.setBaudrateFor(lin01, 12000));
    EXPECT_FALSE(settings.setFDBaudrateFor(dwcan01, 3000000));
    EXPECT_EQ(events(), (std::vector{error(Type::CANFDSettingsNotAvailable), error(Type::BaudrateNotFound),
                                     error(Type::BaudrateNotFound), error(Type::BaudrateNotFound)}));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST_F(BitRates, StoresALinRateAsItIs)
{
    // 10400 is 0x28A0, stored low byte first as A0 28 00 00. The two zeros must be written too, or
    // the old 0x5A bytes would remain part of the rate.
    ASSERT_TRUE(settings.setBaudrateFor(lin01, 10400));
    EXPECT_EQ(settings.workingBlock,
              expectedWorking({{lin01At, 0xA0}, {lin01At + 1, 0x28}, {lin01At + 2, 0}, {lin01At + 3, 0}}));
}

TEST_F(BitRates, StoresAnFdRateInTheRecordAfterTheCanRecord)
{
    ASSERT_TRUE(settings.setFDBaudrateFor(dwcan01, 10000000));
    EXPECT_EQ(settings.workingBlock, expectedWorking({{dwcan01FdAt + 1, 17}}));
}

TEST_F(BitRates, RefusesNetworkTypesWithoutABitRate)
{
    const Network ethernet{NetID::ETHERNET_01};
    EXPECT_EQ(settings.getBaudrateFor(ethernet), -1);
    EXPECT_FALSE(settings.setBaudrateFor(ethernet, 500000));
    // LIN has a bit rate but no FD rate, and neither has LSFTCAN in the next call, so both are
    // refused by type before any record is looked up.
    EXPECT_EQ(settings.getFDBaudrateFor(lin01), -1);
    EXPECT_FALSE(settings.setFDBaudrateFor(Network(NetID::LSFTCAN_01), 500000));
    EXPECT_EQ(events(), std::vector(4, error(Type::UnexpectedNetworkType)));
}

TEST_F(BitRates, NamesTheKindOfRecordTheModelLacks)
{
    // The network type is right but the model has no such record, so the event names the missing
    // kind. The FD getter reports the FD record even though the CAN record is missing as well.
    EXPECT_EQ(settings.getBaudrateFor(Network(NetID::DWCAN_09)), -1);
    EXPECT_FALSE(settings.setBaudrateFor(Network(NetID::DWCAN_09), 500000));
    EXPECT_EQ(settings.getFDBaudrateFor(Network(NetID::DWCAN_09)), -1);
    EXPECT_EQ(settings.getBaudrateFor(Network(NetID::LIN_07)), -1);
    EXPECT_EQ(events(), (std::vector{error(Type::CANSettingsNotAvailable), error(Type::CANSettingsNotAvailable),
                                     error(Type::CANFDSettingsNotAvailable), error(Type::LINSettingsNotAvailable)}));
}

TEST(BitRatesOfModels, ACanNetworkWithoutAnFdRecordHasNoFdRate)
{
    test::SettingsTestDevice device;
    Brelo4_1Settings settings{device};
    test::loadBlock(settings, std::vector<uint8_t>(148));
    const Network dwcan01{NetID::DWCAN_01};
    // The CAN record is there, at offset 2, so the failure below comes from the missing FD record
    // alone.
    EXPECT_EQ(test::offsetIn(settings.deviceBlock, settings.getCANSettingsFor(dwcan01)), 2u);
    EXPECT_EQ(settings.getCANFDSettingsFor(dwcan01), nullptr);
    EXPECT_EQ(settings.getFDBaudrateFor(dwcan01), -1);
    EXPECT_EQ(device.recorder.take(), std::vector{error(Type::CANFDSettingsNotAvailable)});
}

TEST_F(BitRates, RefuseBeforeTheFirstReadAndOnReadOnlySettings)
{
    // Until the settings are loaded, getters and setters alike report a read error, even though
    // the block has content.
    settings.loaded = false;
    EXPECT_EQ(settings.getBaudrateFor(dwcan01), -1);
    EXPECT_FALSE(settings.setBaudrateFor(dwcan01, 500000));
    EXPECT_EQ(settings.getFDBaudrateFor(dwcan01), -1);
    EXPECT_FALSE(settings.setFDBaudrateFor(dwcan01, 500000));
    EXPECT_EQ(events(), std::vector(4, error(Type::SettingsReadError)));

    settings.loaded = true;
    // Read-only stops the setters alone, so no getter is called here.
    settings.readOnly = true;
    EXPECT_FALSE(settings.setBaudrateFor(dwcan01, 500000));
    EXPECT_FALSE(settings.setFDBaudrateFor(dwcan01, 500000));
    EXPECT_EQ(events(), std::vector(2, error(Type::SettingsReadOnly)));

    // readOnly is still set, yet the setter reports SettingsNotAvailable, so that check comes
    // first.
    settings.unavailable = true;
    EXPECT_EQ(settings.getBaudrateFor(dwcan01), -1);
    EXPECT_FALSE(settings.setBaudrateFor(dwcan01, 500000));
    EXPECT_EQ(events(), std::vector(2, error(Type::SettingsNotAvailable)));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST_F(BitRates, ARecordCutOffByAShortBlockIsMissing)
{
    // The device sent less than the structure: LIN_01 (234 to 243) is cut, DWCAN_01 is whole.
    test::loadBlock(settings, std::vector<uint8_t>(lin01At + 9, 0));
    // The block ends at byte 242, one short of the record's last byte. The four rate bytes are
    // present, but a record counts only when it is whole.
    EXPECT_EQ(settings.getBaudrateFor(lin01), -1);
    EXPECT_FALSE(settings.setBaudrateFor(lin01, 19200));
    EXPECT_EQ(events(), std::vector(2, error(Type::LINSettingsNotAvailable)));
    EXPECT_TRUE(settings.setBaudrateFor(dwcan01, 500000));

    // One byte ends before the first record at 2, so the CAN and FD records are both missing.
    test::loadBlock(settings, std::vector<uint8_t>(1, 0));
    EXPECT_EQ(settings.getBaudrateFor(dwcan01), -1);
    EXPECT_FALSE(settings.setFDBaudrateFor(dwcan01, 500000));
    EXPECT_EQ(events(), (std::vector{error(Type::CANSettingsNotAvailable), error(Type::CANFDSettingsNotAvailable)}));
}

TEST_F(BitRates, AWorkingBlockShorterThanTheDeviceBlockIsNotWrittenPastItsEnd)
{
    // Seven bytes would hold the index at byte 4 but not the byte at 12 that is cleared with it.
    // The device block is still whole, so the setter has to check the length of the block it
    // writes to.
    settings.workingBlock.resize(dwcan01At + 5);
    EXPECT_FALSE(settings.setBaudrateFor(dwcan01, 500000));
    EXPECT_EQ(events(), std::vector{error(Type::CANSettingsNotAvailable)});
}

} // namespace
} // namespace zarorv

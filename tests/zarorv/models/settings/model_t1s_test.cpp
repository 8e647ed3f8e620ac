/*
 * Checks the 10BASE-T1S settings of four device models against the raw bytes of their settings
 * blocks. A table pairs each field's getter and setter with its byte offset; the fixture's tests
 * run it against one port of a TeskMorvane2, and the last three tests probe single offsets of the
 * other models. Setters change workingBlock while getters answer from deviceBlock, so a written
 * value has to be copied across before it can be read back. Refusals show up as events in the
 * device's recorder, and taking them empties it, so the counts start afresh after every look.
 */
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/models/settings/orvix_toven3_t1slin_settings.hpp"
#include "zarorv/models/settings/tesk_kelder2_settings.hpp"
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace zarorv::test {
namespace {

using NetID = Network::NetID;
using Type = APIEvent::Type;
using Events = std::vector<ReportRecorder::Entry>;

// One 10BASE-T1S field: its getter as a byte, its setter, and where it lies in its record.
struct T1sField {
    const char* name;
    std::function<std::optional<uint8_t>(const IDeviceSettings&, const Network&)> get;
    std::function<bool(IDeviceSettings&, const Network&, uint8_t)> set;
    // Chooses the base that the offset counts from: the port's extension when true, its record
    // when false.
    bool extension;
    size_t at;
    uint8_t flag;             // 0 for a whole byte
    // Follows from the flag unless a row sets it. The multi id switch sets it by hand, because it
    // is a bool that fills a whole byte and has no flag to derive it from.
    bool boolean = flag != 0; // read and written as a bool
};

// Keeps a missing value missing, so a refused read stays distinct from a stored false: true gives
// 1, false gives 0, no value gives nullopt.
template <class Value>
std::optional<uint8_t> asByte(const std::optional<Value>& value)
{
    return value ? std::optional<uint8_t>(static_cast<uint8_t>(*value)) : std::nullopt;
}

// The four rows with a flag share record byte 5. Multi ids are tried at their first and last
// index, 0 and 6, which lie at extension bytes 1 and 7.
const T1sField t1sFields[] = {
    {"PLCA enabled", [](auto& s, auto& n) { return asByte(s.getT1SPLCAEnabledFor(n)); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SPLCAEnabledFor(n, v != 0); }, false, 5, 0x01},
    {"termination", [](auto& s, auto& n) { return asByte(s.getT1STerminationFor(n)); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1STerminationFor(n, v != 0); }, false, 5, 0x02},
    {"show beacons", [](auto& s, auto& n) { return asByte(s.getT1SShowBeaconsFor(n)); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SShowBeaconsFor(n, v != 0); }, false, 5, 0x04},
    {"show special symbols", [](auto& s, auto& n) { return asByte(s.getT1SShowSpecialSymbolsFor(n)); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SShowSpecialSymbolsFor(n, v != 0); }, false, 5, 0x08},
    {"max burst count", [](auto& s, auto& n) { return s.getT1SMaxBurstCountFor(n); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SMaxBurstCountFor(n, v); }, false, 0, 0},
    {"burst timer", [](auto& s, auto& n) { return s.getT1SBurstTimerFor(n); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SBurstTimerFor(n, v); }, false, 1, 0},
    {"max nodes", [](auto& s, auto& n) { return s.getT1SMaxNodesFor(n); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SMaxNodesFor(n, v); }, false, 2, 0},
    {"local id", [](auto& s, auto& n) { return s.getT1SLocalIdFor(n); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SLocalIdFor(n, v); }, false, 3, 0},
    {"transmit opportunity timer", [](auto& s, auto& n) { return s.getT1STransmitOpportunityTimerFor(n); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1STransmitOpportunityTimerFor(n, v); }, false, 4, 0},
    {"alternate local id", [](auto& s, auto& n) { return s.getT1SLocalIdAlternateFor(n); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SLocalIdAlternateFor(n, v); }, false, 6, 0},
    {"multi id enabled", [](auto& s, auto& n) { return asByte(s.getT1SMultiIdEnabledFor(n)); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SMultiIdEnabledFor(n, v != 0); }, true, 0, 0, true},
    {"multi id 0", [](auto& s, auto& n) { return s.getT1SMultiIdFor(n, 0); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SMultiIdFor(n, 0, v); }, true, 1, 0},
    {"multi id 6", [](auto& s, auto& n) { return s.getT1SMultiIdFor(n, 6); },
     [](auto& s, auto& n, uint8_t v) { return s.setT1SMultiIdFor(n, 6, v); }, true, 7, 0},
};

class T1sFields : public ::testing::Test {
protected:
    // A full-length block of zeros puts every field in reach until a test loads something else.
    T1sFields() { loadBlock(settings, std::vector<uint8_t>(settings.structSize, 0)); }

    Events events() { return device.recorder.take(); }

    // Has to stay ahead of settings, which is built from it, since members are initialised in the
    // order they are declared.
    SettingsTestDevice device;
    TeskMorvane2Settings settings{device};
    // AE_04 is the second T1S port: record at 1732, extension at 1744.
    const Network ae04{NetID::AE_04};
    // The record is 12 bytes long, so it ends at 1744, just where the extension begins.
    static constexpr size_t recordAt = 1732;
    static constexpr size_t extensionAt = 1744;
};

// Compares whole blocks, so a setter that also touches a neighbouring byte or bit fails.
TEST_F(T1sFields, EachFieldReadsAndWritesOnlyItsOwnBitsOrByte)
{
    for (const T1sField& field : t1sFields) {
        SCOPED_TRACE(field.name);
        const size_t at = (field.extension ? extensionAt : recordAt) + field.at;
        // A byte field gets a value other than 0 or 1, so a setter that reduced it to a bool would
        // be caught.
        const uint8_t value = field.boolean ? 1 : 0x5C;
        // In a zeroed block a flag leaves just its own bit: writing 1 to termination turns byte
        // 1732 + 5 = 1737 into 0x02, not 0x01.
        const uint8_t stored = field.flag ? field.flag : value;

        loadBlock(settings, std::vector<uint8_t>(settings.structSize, 0));
        ASSERT_TRUE(field.set(settings, ae04, value));
        auto expected = settings.deviceBlock;
        expected[at] = stored;
        EXPECT_EQ(settings.workingBlock, expected);
        settings.deviceBlock = settings.workingBlock;
        EXPECT_EQ(field.get(settings, ae04), value);

        // Clearing a flag leaves the other bits of the byte.
        loadBlock(settings, std::vector<uint8_t>(settings.structSize, 0xFF));
        ASSERT_TRUE(field.set(settings, ae04, 0));
        expected = settings.deviceBlock;
        // From 0xFF, clearing termination leaves ~0x02 = 0xFD, while a whole byte drops to 0. The
        // cast brings the int that ~ yields back to a byte.
        expected[at] = field.flag ? static_cast<uint8_t>(~field.flag) : 0;
        EXPECT_EQ(settings.workingBlock, expected);
    }
    EXPECT_TRUE(events().empty());
}

// A refused read is an empty optional. A stored 0 would still be a value and would fail
// EXPECT_FALSE.
TEST_F(T1sFields, RefuseNetworksWithoutAT1sPort)
{
    for (const T1sField& field : t1sFields) {
        SCOPED_TRACE(field.name);
        EXPECT_FALSE(field.get(settings, Network(NetID::AE_02)));
        EXPECT_FALSE(field.set(settings, Network(NetID::AE_11), 1));
        EXPECT_EQ(events(), Events(2, error(Type::ParameterOutOfRange)));
    }
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST_F(T1sFields, AnswerQuietlyWithoutABlockAndRefuseARecordItCutsOff)
{
    for (const T1sField& field : t1sFields) {
        SCOPED_TRACE(field.name);
        loadBlock(settings, {});
        EXPECT_FALSE(field.get(settings, ae04));
        EXPECT_FALSE(field.set(settings, ae04, 1));
        EXPECT_TRUE(events().empty());

        // One byte short means 1743 bytes for a record field and 1759 for an extension field. Max
        // burst count at 1732 would still fit, so the refusal depends on the whole record being
        // present, not just the field.
        const size_t end = field.extension ? extensionAt + 16 : recordAt + 12;
        loadBlock(settings, std::vector<uint8_t>(end - 1, 0));
        EXPECT_FALSE(field.get(settings, ae04));
        EXPECT_FALSE(field.set(settings, ae04, 1));
        EXPECT_EQ(events(), Events(2, error(Type::ParameterOutOfRange)));
        EXPECT_EQ(settings.workingBlock, std::vector<uint8_t>(end - 1, 0));
    }
}

// Index 7 would land on byte 1744 + 8 = 1752, still inside the 16-byte extension, so a length
// check cannot refuse it and the index needs its own bound.
TEST_F(T1sFields, TakeSevenMultiIds)
{
    EXPECT_FALSE(settings.getT1SMultiIdFor(ae04, 7));
    EXPECT_FALSE(settings.setT1SMultiIdFor(ae04, 7, 1));
    EXPECT_EQ(events(), Events(2, error(Type::ParameterOutOfRange)));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST(T1sModels, Toven3T1sLinReachesItsFirstAndLastPort)
{
    SettingsTestDevice device;
    OrvixTOVEN3T1SLINSettings settings{device};
    loadBlock(settings, std::vector<uint8_t>(1594, 0));
    // Byte 696 opens AE_01's extension, and 995 is offset 3 of AE_08's record, which therefore
    // starts at 992.
    settings.deviceBlock[696] = 1;
    settings.deviceBlock[995] = 42;
    EXPECT_EQ(settings.getT1SMultiIdEnabledFor(Network(NetID::AE_01)), true);
    EXPECT_EQ(settings.getT1SLocalIdFor(Network(NetID::AE_08)), 42);
    EXPECT_FALSE(settings.getT1SLocalIdFor(Network(NetID::AE_09)));
    EXPECT_EQ(device.recorder.take(), Events{error(Type::ParameterOutOfRange)});
    // Its ports have no termination switch of their own.
    EXPECT_FALSE(settings.getT1STerminationFor(Network(NetID::AE_01)));
    EXPECT_FALSE(settings.setT1STerminationFor(Network(NetID::AE_01), true));
    EXPECT_EQ(device.recorder.take(), Events(2, warning));
}

TEST(T1sModels, Kelder2HasTheBasicFieldsAndTermination)
{
    SettingsTestDevice device;
    TeskKelder2Settings settings{device};
    loadBlock(settings, std::vector<uint8_t>(498, 0));
    EXPECT_FALSE(settings.getT1SLocalIdAlternateFor(Network(NetID::AE_03)));
    EXPECT_FALSE(settings.setT1SShowBeaconsFor(Network(NetID::AE_03), true));
    EXPECT_FALSE(settings.getT1SMultiIdFor(Network(NetID::AE_03), 0));
    EXPECT_FALSE(settings.setT1SLocalIdAlternateFor(Network(NetID::AE_03), 1));
    EXPECT_EQ(device.recorder.take(), Events(3, warning));

    ASSERT_TRUE(settings.setT1STerminationFor(Network(NetID::AE_03), true));
    auto expected = settings.deviceBlock;
    // Termination is bit 0x02 of record byte 5, so AE_03's record starts at 441 - 5 = 436.
    expected[441] = 0x02;
    EXPECT_EQ(settings.workingBlock, expected);
}

TEST(T1sModels, Kelder3KeepsItsExtensionsApartFromItsRecords)
{
    SettingsTestDevice device;
    TeskKelder3Settings settings{device};
    loadBlock(settings, std::vector<uint8_t>(674, 0));
    ASSERT_TRUE(settings.setT1SMultiIdFor(Network(NetID::AE_07), 6, 0x77));
    ASSERT_TRUE(settings.setT1SMaxNodesFor(Network(NetID::AE_07), 0x33));
    auto expected = settings.deviceBlock;
    // Multi id 6 is extension byte 7 and max nodes is record byte 2. The record at 556 ends at
    // 568, well before the extension at 658, so unlike on TeskMorvane2 the two do not adjoin.
    expected[658 + 7] = 0x77;
    expected[556 + 2] = 0x33;
    EXPECT_EQ(settings.workingBlock, expected);
    EXPECT_FALSE(settings.getT1STerminationFor(Network(NetID::AE_07)));
    EXPECT_EQ(device.recorder.take(), Events{warning});
}

} // namespace
} // namespace zarorv::test

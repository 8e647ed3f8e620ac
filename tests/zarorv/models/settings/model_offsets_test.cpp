/*
 * Compares the settings class of each model in the offset table with its row there. forEveryModel
 * builds a fresh device and settings object per row and passes them to a check, which usually
 * loads a block and then compares what the accessors return with the row. Getters are expected to
 * look in deviceBlock, setters and mutable pointers in workingBlock. Reports pile up in the
 * device's recorder until events() takes them, so a check that compares reports step by step has
 * to take them at each step. The last two tests shorten the block to probe its end.
 */
#include "tests/zarorv/device/settings_test_device.hpp"
#include "tests/zarorv/models/settings/model_offsets.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace zarorv::test {
namespace {

using enum Network::NetID;
using NetID = Network::NetID;
using Type = APIEvent::Type;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;

// Networks the lookup tests ask for on each model, whether or not the model has them. A place
// listed under a network outside this array is still reached by the short-block test, which walks
// the table instead.
const NetID candidates[] = {
    DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07,    DWCAN_08,    DWCAN_09,    DWCAN_10,
    DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15, DWCAN_16, LSFTCAN_01,  LSFTCAN_02,  SWCAN_01,    SWCAN_02,
    LIN_01,   LIN_02,   LIN_03,   LIN_04,   LIN_05,   LIN_06,   LIN_07,      LIN_08,      LIN_09,      LIN_10,
    LIN_11,   LIN_12,   LIN_13,   LIN_14,   LIN_15,   LIN_16,   ETHERNET_01, ETHERNET_02, ETHERNET_03, AE_01,
    AE_02,    AE_03,    AE_04,    AE_05,    AE_06,    AE_07,    AE_08,       AE_09,       AE_10,
};

// Kinds whose accessor takes a network and returns a pointer. The two T1S kinds are left out
// because their accessors return values, so they have a test of their own.
const Kind recordKinds[] = {Kind::Can, Kind::CanFd,    Kind::Lsftcan,   Kind::Swcan,
                            Kind::Lin, Kind::Ethernet, Kind::Automotive};
const Kind areaKinds[] = {Kind::Gptp, Kind::Linux, Kind::TerminationBits};

// Turns a kind into the matching read accessor. The last three kinds ignore the network, so
// callers may pass ORVIX for them. The T1S kinds fall to the default and give null, which means
// nothing about the model.
const uint8_t* pointerOf(const IDeviceSettings& settings, Kind kind, NetID id)
{
    const Network net(id);
    switch (kind) {
    case Kind::Can:
        return settings.getCANSettingsFor(net);
    case Kind::CanFd:
        return settings.getCANFDSettingsFor(net);
    case Kind::Lsftcan:
        return settings.getLSFTCANSettingsFor(net);
    case Kind::Swcan:
        return settings.getSWCANSettingsFor(net);
    case Kind::Lin:
        return settings.getLINSettingsFor(net);
    case Kind::Ethernet:
        return settings.getEthernetSettingsFor(net);
    case Kind::Automotive:
        return settings.getAutomotiveEthernetSettingsFor(net);
    case Kind::Gptp:
        return settings.getGPTPSettings();
    case Kind::Linux:
        return settings.getLinuxSettings();
    case Kind::TerminationBits:
        return settings.getCANTerminationBits();
    default:
        return nullptr;
    }
}

// Counterpart of pointerOf for the block being edited. Pass it kinds from areaKinds: anything that
// is not Gptp or Linux ends up at the termination bits. The Linux accessor wraps its pointer in an
// optional, and value_or turns an empty one into null so that callers have a single case to test.
const uint8_t* mutablePointerOf(IDeviceSettings& settings, Kind kind)
{
    switch (kind) {
    case Kind::Gptp:
        return settings.getMutableGPTPSettings();
    case Kind::Linux:
        return settings.getMutableLinuxSettings().value_or(nullptr);
    default:
        return settings.getMutableCANTerminationBits();
    }
}

// The Marlo keeps its termination bits outside the block; its own tests cover them.
bool inBlock(const ModelOffsets& model, Kind kind)
{
    // The name is a plain character pointer, so it is wrapped in a string to compare the text and
    // not the addresses.
    return kind != Kind::TerminationBits || std::string(model.name) != "MarloSettings";
}

// Returns the offset of the first place of this kind that fits the network. A place listed under
// ORVIX fits whatever network is asked for, and no match means the model lacks the record.
std::optional<size_t> expectedOffset(const ModelOffsets& model, Kind kind, NetID net)
{
    const auto found = std::find_if(model.places.begin(), model.places.end(), [&](const Place& place) {
        return place.kind == kind && (place.net == net || place.net == ORVIX);
    });
    if (found == model.places.end())
        return std::nullopt;
    return found->offset;
}

bool hasKind(const ModelOffsets& model, Kind kind)
{
    return std::any_of(model.places.begin(), model.places.end(), [kind](const Place& p) { return p.kind == kind; });
}

// One model's settings object on a device of its own.
struct ModelUnderTest {
    // Members are initialised in the order they are declared, not in the order written here. The
    // device has to stay declared before the settings built on it, and the settings before the
    // reference to them.
    explicit ModelUnderTest(const ModelOffsets& model) : model(model), settings(model.make(device)), s(*settings) {}

    // A block whose bytes differ from their neighbours.
    void loadNumberedBlock(size_t length)
    {
        std::vector<uint8_t> block(length);
        // Each byte is 7 more than the one before, modulo 256: byte 0 holds 1, byte 1 holds 8,
        // byte 36 holds 253 and byte 37 wraps to 4. As 7 is odd, a value returns only after 256
        // bytes, so a read at a slightly wrong offset shows up as a wrong value.
        for (size_t i = 0; i < length; ++i)
            block[i] = static_cast<uint8_t>(i * 7 + 1);
        loadBlock(s, block);
    }

    std::vector<ReportRecorder::Entry> events() { return device.recorder.take(); }

    const ModelOffsets& model;
    SettingsTestDevice device;
    std::unique_ptr<IDeviceSettings> settings;
    IDeviceSettings& s;
};

// Runs `check` on every model of the offset table.
template <typename Check>
void forEveryModel(Check check)
{
    // An ASSERT that fails inside the check leaves just that call, so the remaining models still
    // run. The trace puts the model's name on each failure.
    for (const ModelOffsets& model : modelOffsets()) {
        SCOPED_TRACE(model.name);
        ModelUnderTest m(model);
        check(m);
    }
}

// Looks at the object before a block is loaded: the size is known from construction, while the
// block is empty and not marked as loaded.
TEST(ModelSettingsOffsets, KeepTheStructureSize)
{
    forEveryModel([](ModelUnderTest& m) {
        EXPECT_EQ(m.s.structSize, m.model.structSize);
        EXPECT_TRUE(m.s.deviceBlock.empty());
        EXPECT_FALSE(m.s.loaded);
    });
}

TEST(ModelSettingsOffsets, FindEachRecordWhereTheTableSaysAndNoOther)
{
    forEveryModel([](ModelUnderTest& m) {
        m.loadNumberedBlock(m.model.structSize);
        for (const Kind kind : recordKinds) {
            for (const NetID net : candidates) {
                SCOPED_TRACE(testing::Message()
                             << "kind " << static_cast<int>(kind) << " network " << static_cast<int>(net));
                const uint8_t* record = pointerOf(m.s, kind, net);
                const auto expected = expectedOffset(m.model, kind, net);
                // A null record becomes SIZE_MAX, which no real offset equals, so a missing record
                // fails the comparison without offsetIn being given a null pointer.
                if (expected)
                    EXPECT_EQ(record ? offsetIn(m.s.deviceBlock, record) : SIZE_MAX, *expected);
                else
                    EXPECT_EQ(record, nullptr);
            }
        }
        // Asking for a record the model lacks is answered with null alone. The T1S value getters
        // differ here, as they do report.
        EXPECT_TRUE(m.events().empty());
    });
}

TEST(ModelSettingsOffsets, PointToTheirAreasInBothBlocks)
{
    forEveryModel([](ModelUnderTest& m) {
        m.loadNumberedBlock(m.model.structSize);
        for (const Kind kind : areaKinds) {
            if (!inBlock(m.model, kind))
                continue;
            SCOPED_TRACE(static_cast<int>(kind));
            // Areas belong to no network, so ORVIX serves as the key here and is ignored by
            // pointerOf.
            const auto expected = expectedOffset(m.model, kind, ORVIX);
            const uint8_t* area = pointerOf(m.s, kind, ORVIX);
            const uint8_t* mutableArea = mutablePointerOf(m.s, kind);
            if (expected) {
                EXPECT_EQ(area ? offsetIn(m.s.deviceBlock, area) : SIZE_MAX, *expected);
                // The same offset has to hold in the other block. Measuring against workingBlock
                // also shows that the mutable accessor does not hand out a pointer into
                // deviceBlock.
                EXPECT_EQ(mutableArea ? offsetIn(m.s.workingBlock, mutableArea) : SIZE_MAX, *expected);
            } else {
                EXPECT_EQ(area, nullptr);
                EXPECT_EQ(mutableArea, nullptr);
            }
        }
    });
}

TEST(ModelSettingsOffsets, ReachEachT1sRecordByItsNetwork)
{
    forEveryModel([](ModelUnderTest& m) {
        m.loadNumberedBlock(m.model.structSize);
        const bool hasRecords = hasKind(m.model, Kind::T1s);
        const bool hasExtensions = hasKind(m.model, Kind::T1sExtension);
        for (const NetID net : candidates) {
            SCOPED_TRACE(static_cast<int>(net));
            const auto record = expectedOffset(m.model, Kind::T1s, net);
            const auto localId = m.s.getT1SLocalIdFor(Network(net));
            // The local id is byte 3 of the record. The multi-id with index 0, checked below, is
            // byte 1 of the extension.
            if (record)
                EXPECT_EQ(localId, m.s.deviceBlock[*record + 3]);
            else
                EXPECT_FALSE(localId);
            const auto extension = expectedOffset(m.model, Kind::T1sExtension, net);
            const auto multiId = m.s.getT1SMultiIdFor(Network(net), 0);
            if (extension)
                EXPECT_EQ(multiId, m.s.deviceBlock[*extension + 1]);
            else
                EXPECT_FALSE(multiId);

            // The expected reports follow the call order above, local id first and multi-id
            // second. A network missing from a model that has the kind elsewhere is an
            // out-of-range error, while a model without the kind gives a warning. With neither
            // kind, each network therefore yields two warnings.
            std::vector<ReportRecorder::Entry> events;
            if (!record)
                events.push_back(hasRecords ? error(Type::ParameterOutOfRange) : warning);
            if (!extension)
                events.push_back(hasExtensions ? error(Type::ParameterOutOfRange) : warning);
            EXPECT_EQ(m.events(), events);
        }
    });
}

// The comparison depends on order, both of the groups and of the networks inside a group. A row
// without groups expects an empty list.
TEST(ModelSettingsOffsets, ListTheirTerminationGroups)
{
    forEveryModel([](ModelUnderTest& m) {
        std::vector<std::vector<Network>> expected;
        for (const auto& group : m.model.terminationGroups) {
            auto& networks = expected.emplace_back();
            for (const NetID net : group)
                networks.emplace_back(net, true);
        }
        EXPECT_EQ(m.s.getTerminationGroups(), expected);
    });
}

TEST(ModelSettingsOffsets, KeepTheBlastTestFlagAsASixteenBitWord)
{
    forEveryModel([](ModelUnderTest& m) {
        const auto& at = m.model.blastTest;
        loadBlock(m.s, std::vector<uint8_t>(m.model.structSize, 0));
        // Without a flag both calls fail, and together they leave one warning, not two.
        if (!at) {
            EXPECT_FALSE(m.s.getPerformanceBlastTestEnabled());
            EXPECT_FALSE(m.s.setPerformanceBlastTestEnabled(true));
            EXPECT_EQ(m.events(), std::vector{warning});
            return;
        }
        EXPECT_EQ(m.s.getPerformanceBlastTestEnabled(), false);
        // Sets just the second byte of the word, so a getter that looked at the first byte alone
        // would still say false.
        m.s.deviceBlock[*at + 1] = 1;
        EXPECT_EQ(m.s.getPerformanceBlastTestEnabled(), true);

        // Leftover bits in the second byte have to disappear: the setter must store the whole word
        // for it to read back as exactly 1.
        m.s.workingBlock[*at + 1] = 0xFF;
        ASSERT_TRUE(m.s.setPerformanceBlastTestEnabled(true));
        EXPECT_EQ(wire::loadU16(m.s.workingBlock.data() + *at), 1);
        ASSERT_TRUE(m.s.setPerformanceBlastTestEnabled(false));
        EXPECT_EQ(wire::loadU16(m.s.workingBlock.data() + *at), 0);
        EXPECT_TRUE(m.events().empty());
    });
}

TEST(ModelSettingsOffsets, TakeARecordCutOffByAShortBlockAsMissing)
{
    forEveryModel([](ModelUnderTest& m) {
        for (const Place& place : m.model.places) {
            if (!inBlock(m.model, place.kind))
                continue;
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(place.kind) << " at " << place.offset);
            const size_t end = place.offset + recordSize(place.kind);
            // Tries the block one byte too short and then just long enough. For a record of 8
            // bytes at offset 100 that means 107 bytes, where it must be missing, and 108 bytes,
            // where it must be found.
            for (const size_t length : {end - 1, end}) {
                m.loadNumberedBlock(length);
                const bool whole = length == end;
                const Network net(place.net);
                // T1S records have no pointer accessor, so the presence of a value stands for the
                // presence of the record.
                if (place.kind == Kind::T1s)
                    EXPECT_EQ(m.s.getT1SLocalIdFor(net).has_value(), whole);
                else if (place.kind == Kind::T1sExtension)
                    EXPECT_EQ(m.s.getT1SMultiIdFor(net, 0).has_value(), whole);
                else
                    EXPECT_EQ(pointerOf(m.s, place.kind, place.net) != nullptr, whole);
            }
        }
    });
}

// Every getter and setter of one network.
void useEveryNetworkAccessor(IDeviceSettings& s, const Network& net)
{
    // Results are dropped, as the caller cares about which bytes are touched and not about the
    // answers.
    s.getBaudrateFor(net);
    s.getFDBaudrateFor(net);
    s.getPhyRoleFor(net);
    s.getNetworkBitFor(net);
    s.getLinkModeFor(net);
    s.getT1SPLCAEnabledFor(net);
    s.getT1SMaxNodesFor(net);
    s.getT1STransmitOpportunityTimerFor(net);
    s.getT1SMaxBurstCountFor(net);
    s.getT1SBurstTimerFor(net);
    s.getT1SLocalIdAlternateFor(net);
    s.getT1STerminationFor(net);
    s.getT1SShowBeaconsFor(net);
    s.getT1SShowSpecialSymbolsFor(net);
    s.getT1SMultiIdEnabledFor(net);
    s.getT1SMultiIdFor(net, 6);
    s.setBaudrateFor(net, 500000);
    s.setFDBaudrateFor(net, 2000000);
    s.setPhyRoleFor(net, PhyRole::Slave);
    s.setNetworkBitFor(net, true);
    s.setLinkModeFor(net, LinkMode::Speed100FullDuplex);
    s.setT1SPLCAEnabledFor(net, true);
    s.setT1SLocalIdFor(net, 9);
    s.setT1SMaxNodesFor(net, 9);
    s.setT1STransmitOpportunityTimerFor(net, 9);
    s.setT1SMaxBurstCountFor(net, 9);
    s.setT1SBurstTimerFor(net, 9);
    s.setT1SLocalIdAlternateFor(net, 9);
    s.setT1STerminationFor(net, true);
    s.setT1SShowBeaconsFor(net, true);
    s.setT1SShowSpecialSymbolsFor(net, true);
    s.setT1SMultiIdEnabledFor(net, true);
    s.setT1SMultiIdFor(net, 6, 9);
}

// Every accessor that takes no network.
void useEveryOtherAccessor(IDeviceSettings& s)
{
    // Covers ports 0 to 17, the range the Norrel accepts.
    for (uint8_t port = 0; port < 18; ++port) {
        s.getSwitchPortModeFor(port);
        s.getSwitchPortEnabledFor(port);
        s.getSwitchPortSpeedFor(port);
        s.setSwitchPortModeFor(port, PhyRole::Slave);
        s.setSwitchPortEnabledFor(port, true);
        s.setSwitchPortSpeedFor(port, LinkMode::Speed10G);
    }
    s.getPerformanceBlastTestEnabled();
    s.setPerformanceBlastTestEnabled(true);
    s.setMiscIOOutputFor(2, true);
    s.setMiscIOModeFor(2, 5);
    s.getGPTPSettings();
    s.getLinuxSettings();
    s.getCANTerminationBits();
    s.getMutableGPTPSettings();
    s.getMutableLinuxSettings();
    s.getMutableCANTerminationBits();
}

// Every accessor with every network, on blocks shorter than the structure: nothing may reach past
// the end of a block (the sanitizers watch), and a block too short for any record keeps its bytes.
TEST(ModelSettingsOffsets, SurviveEveryAccessorOnShortBlocks)
{
    forEveryModel([](ModelUnderTest& m) {
        const size_t size = m.model.structSize;
        // The structure size must be at least 1, since size - 1 would otherwise wrap around to a
        // huge length.
        for (const size_t length : {size_t{0}, size_t{1}, size / 2, size - 1}) {
            m.loadNumberedBlock(length);
            const auto before = m.s.workingBlock;
            for (const NetID id : candidates)
                useEveryNetworkAccessor(m.s, Network(id));
            useEveryOtherAccessor(m.s);
            // Longer blocks can hold some complete records, which the setters may rightly change,
            // so the bytes are compared for the two shortest lengths alone.
            if (length <= 1) {
                EXPECT_EQ(m.s.workingBlock, before);
            }
            // Takes the reports and drops them, as which ones appear differs with model and
            // length.
            m.events();
        }
    });
}

} // namespace
} // namespace zarorv::test

#include "tests/zarorv/device/settings_test_device.hpp"
#include "tests/zarorv/models/settings/model_offsets.hpp"
#include "zarorv/link/wire_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zarorv::test {
namespace {

using enum Network::NetID;
using NetID = Network::NetID;
using Type = APIEvent::Type;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;

const NetID candidates[] = {
    DWCAN_01, DWCAN_02, DWCAN_03, DWCAN_04, DWCAN_05, DWCAN_06, DWCAN_07, DWCAN_08, DWCAN_09, DWCAN_10,
    DWCAN_11, DWCAN_12, DWCAN_13, DWCAN_14, DWCAN_15, DWCAN_16, LSFTCAN_01, LSFTCAN_02, SWCAN_01, SWCAN_02,
    LIN_01, LIN_02, LIN_03, LIN_04, LIN_05, LIN_06, LIN_07, LIN_08, LIN_09, LIN_10, LIN_11, LIN_12,
    LIN_13, LIN_14, LIN_15, LIN_16, ETHERNET_01, ETHERNET_02, ETHERNET_03, AE_01, AE_02, AE_03, AE_04,
    AE_05, AE_06, AE_07, AE_08, AE_09, AE_10,
};

const Kind recordKinds[] = {Kind::Can, Kind::CanFd, Kind::Lsftcan, Kind::Swcan, Kind::Lin, Kind::Ethernet, Kind::Automotive};
const Kind areaKinds[] = {Kind::Gptp, Kind::Linux, Kind::TerminationBits};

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
    return kind != Kind::TerminationBits || std::string(model.name) != "MarloSettings";
}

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

class ModelSettingsOffsets : public ::testing::TestWithParam<ModelOffsets> {
protected:
    ModelSettingsOffsets() : settings(GetParam().make(device)) {}

    // A block of the structure's size whose every byte tells its own offset.
    void loadNumberedBlock(size_t length)
    {
        std::vector<uint8_t> block(length);
        for (size_t i = 0; i < length; ++i)
            block[i] = static_cast<uint8_t>(i * 7 + 1);
        loadBlock(*settings, block);
    }

    SettingsTestDevice device;
    std::unique_ptr<IDeviceSettings> settings;
};

TEST_P(ModelSettingsOffsets, KeepsTheStructureSize)
{
    EXPECT_EQ(settings->structSize, GetParam().structSize);
    EXPECT_TRUE(settings->deviceBlock.empty());
    EXPECT_FALSE(settings->loaded);
}

TEST_P(ModelSettingsOffsets, FindsEachRecordWhereTheTableSaysAndNoOther)
{
    const ModelOffsets& model = GetParam();
    loadNumberedBlock(model.structSize);
    for (const Kind kind : recordKinds) {
        for (const NetID net : candidates) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " network " << static_cast<int>(net));
            const uint8_t* record = pointerOf(*settings, kind, net);
            const auto expected = expectedOffset(model, kind, net);
            if (expected)
                EXPECT_EQ(record ? offsetIn(settings->deviceBlock, record) : SIZE_MAX, *expected);
            else
                EXPECT_EQ(record, nullptr);
        }
    }
    EXPECT_TRUE(device.recorder.take().empty());
}

TEST_P(ModelSettingsOffsets, PointsToItsAreasInBothBlocks)
{
    const ModelOffsets& model = GetParam();
    loadNumberedBlock(model.structSize);
    for (const Kind kind : areaKinds) {
        if (!inBlock(model, kind))
            continue;
        SCOPED_TRACE(static_cast<int>(kind));
        const auto expected = expectedOffset(model, kind, ORVIX);
        const uint8_t* area = pointerOf(*settings, kind, ORVIX);
        const uint8_t* mutableArea = mutablePointerOf(*settings, kind);
        if (expected) {
            EXPECT_EQ(area ? offsetIn(settings->deviceBlock, area) : SIZE_MAX, *expected);
            EXPECT_EQ(mutableArea ? offsetIn(settings->workingBlock, mutableArea) : SIZE_MAX, *expected);
        } else {
            EXPECT_EQ(area, nullptr);
            EXPECT_EQ(mutableArea, nullptr);
        }
    }
}

TEST_P(ModelSettingsOffsets, ReachesEachT1sRecordByItsNetwork)
{
    const ModelOffsets& model = GetParam();
    loadNumberedBlock(model.structSize);
    const bool hasRecords = hasKind(model, Kind::T1s);
    const bool hasExtensions = hasKind(model, Kind::T1sExtension);
    for (const NetID net : candidates) {
        SCOPED_TRACE(static_cast<int>(net));
        const auto record = expectedOffset(model, Kind::T1s, net);
        const auto localId = settings->getT1SLocalIdFor(Network(net));
        if (record)
            EXPECT_EQ(localId, settings->deviceBlock[*record + 3]);
        else
            EXPECT_FALSE(localId);
        const auto extension = expectedOffset(model, Kind::T1sExtension, net);
        const auto multiId = settings->getT1SMultiIdFor(Network(net), 0);
        if (extension)
            EXPECT_EQ(multiId, settings->deviceBlock[*extension + 1]);
        else
            EXPECT_FALSE(multiId);

        std::vector<ReportRecorder::Entry> events;
        if (!record)
            events.push_back(hasRecords ? error(Type::ParameterOutOfRange) : warning);
        if (!extension)
            events.push_back(hasExtensions ? error(Type::ParameterOutOfRange) : warning);
        EXPECT_EQ(device.recorder.take(), events);
    }
}

TEST_P(ModelSettingsOffsets, ListsItsTerminationGroups)
{
    std::vector<std::vector<Network>> expected;
    for (const auto& group : GetParam().terminationGroups) {
        auto& networks = expected.emplace_back();
        for (const NetID net : group)
            networks.emplace_back(net, true);
    }
    EXPECT_EQ(settings->getTerminationGroups(), expected);
}

TEST_P(ModelSettingsOffsets, KeepsTheBlastTestFlagAsASixteenBitWord)
{
    const auto& at = GetParam().blastTest;
    loadBlock(*settings, std::vector<uint8_t>(GetParam().structSize, 0));
    if (!at) {
        EXPECT_FALSE(settings->getPerformanceBlastTestEnabled());
        EXPECT_FALSE(settings->setPerformanceBlastTestEnabled(true));
        EXPECT_EQ(device.recorder.take(), std::vector{warning});
        return;
    }
    EXPECT_EQ(settings->getPerformanceBlastTestEnabled(), false);
    settings->deviceBlock[*at + 1] = 1;
    EXPECT_EQ(settings->getPerformanceBlastTestEnabled(), true);

    settings->workingBlock[*at + 1] = 0xFF;
    ASSERT_TRUE(settings->setPerformanceBlastTestEnabled(true));
    EXPECT_EQ(wire::loadU16(settings->workingBlock.data() + *at), 1);
    ASSERT_TRUE(settings->setPerformanceBlastTestEnabled(false));
    EXPECT_EQ(wire::loadU16(settings->workingBlock.data() + *at), 0);
    EXPECT_TRUE(device.recorder.take().empty());
}

TEST_P(ModelSettingsOffsets, TakesARecordCutOffByAShortBlockAsMissing)
{
    const ModelOffsets& model = GetParam();
    for (const Place& place : model.places) {
        if (!inBlock(model, place.kind))
            continue;
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(place.kind) << " at " << place.offset);
        const size_t end = place.offset + recordSize(place.kind);
        for (const size_t length : {end - 1, end}) {
            loadNumberedBlock(length);
            const bool whole = length == end;
            if (place.kind == Kind::T1s) {
                EXPECT_EQ(settings->getT1SLocalIdFor(Network(place.net)).has_value(), whole);
            } else if (place.kind == Kind::T1sExtension) {
                EXPECT_EQ(settings->getT1SMultiIdFor(Network(place.net), 0).has_value(), whole);
            } else {
                EXPECT_EQ(pointerOf(*settings, place.kind, place.net) != nullptr, whole);
            }
        }
    }
}

// Every accessor with every network, on blocks shorter than the structure: nothing may reach past
// the end of a block (the sanitizers watch), and a block too short for any record keeps its bytes.
TEST_P(ModelSettingsOffsets, SurvivesEveryAccessorOnShortBlocks)
{
    const size_t size = GetParam().structSize;
    for (const size_t length : {size_t{0}, size_t{1}, size / 2, size - 1}) {
        loadNumberedBlock(length);
        const auto before = settings->workingBlock;
        auto& s = *settings;
        for (const NetID id : candidates) {
            const Network net(id);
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
        for (uint8_t port = 0; port < 18; ++port) {
            s.getSwitchPortModeFor(port);
            s.getSwitchPortEnabledFor(port);
            s.getSwitchPortSpeedFor(port);
        }
        s.getPerformanceBlastTestEnabled();
        s.getGPTPSettings();
        s.getLinuxSettings();
        s.getCANTerminationBits();
        for (uint8_t port = 0; port < 18; ++port) {
            s.setSwitchPortModeFor(port, PhyRole::Slave);
            s.setSwitchPortEnabledFor(port, true);
            s.setSwitchPortSpeedFor(port, LinkMode::Speed10G);
        }
        s.setPerformanceBlastTestEnabled(true);
        s.setMiscIOOutputFor(2, true);
        s.setMiscIOModeFor(2, 5);
        s.getMutableGPTPSettings();
        s.getMutableLinuxSettings();
        s.getMutableCANTerminationBits();
        if (length <= 1) {
            EXPECT_EQ(s.workingBlock, before);
        }
        device.recorder.take();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ModelSettingsOffsets, ::testing::ValuesIn(modelOffsets()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zarorv::test

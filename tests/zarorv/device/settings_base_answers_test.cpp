/*
 * Checks what the settings accessors answer when a model has nothing behind them. A table pairs
 * each accessor with a test for the empty answer and the exact events it should report. One
 * parameterized test runs the whole table over the base class and over a model class, both seen
 * through the base interface. The table therefore fixes which calls stay silent, which warn and
 * which report an error, and a change to one default answer shows up as a failure under that
 * accessor's name.
 */
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/models/settings/tesk_brannock_settings.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace zarorv {
namespace {

using test::error;
using test::warning;
using NetID = Network::NetID;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;
using Entry = test::ReportRecorder::Entry;

// One accessor as a model without the matching settings answers it: `empty` tells whether the
// answer is the empty one.
struct BaseCase {
    // Shown with a failed check through SCOPED_TRACE, since the whole table runs inside one test.
    const char* name;
    // Takes the base class, so the same call reaches the plain base object and the model's object
    // alike.
    std::function<bool(IDeviceSettings&)> empty;
    // The complete list in order; an extra event fails the case just as a missing one does.
    std::vector<Entry> events;
};

// These networks stand at namespace scope, so the table's lambdas can use them without a capture.
const Network ae01{NetID::AE_01};
const Network dwcan01{NetID::DWCAN_01};
const Network ethernet01{NetID::ETHERNET_01};

// The three lists must stay above the table. Objects at namespace scope in one source file are
// initialized from top to bottom, and the table copies these lists into its rows.
const std::vector<Entry> silent;
const std::vector<Entry> warned{warning};
// Unlike the warned cases, this is an error with a definite type; only the two MiscIO setters
// report it.
const std::vector<Entry> failed{error(APIEvent::Type::SettingNotAvailable)};

// The `!` is true for a null pointer, an empty optional and a plain false, so one form serves
// accessors with different return types; the two that return collections use empty(). Getter and
// setter of one setting need not agree on events: getT1SLocalIdFor warns while setT1SLocalIdFor is
// silent, but both T1S termination accessors warn. A new row should therefore take its events from
// the accessor itself, not from its counterpart.
const BaseCase baseCases[] = {
    {"getCANSettingsFor", [](auto& s) { return !s.getCANSettingsFor(dwcan01); }, silent},
    {"getCANFDSettingsFor", [](auto& s) { return !s.getCANFDSettingsFor(dwcan01); }, silent},
    {"getLSFTCANSettingsFor", [](auto& s) { return !s.getLSFTCANSettingsFor(Network(NetID::LSFTCAN_01)); }, silent},
    {"getSWCANSettingsFor", [](auto& s) { return !s.getSWCANSettingsFor(Network(NetID::SWCAN_01)); }, silent},
    {"getLINSettingsFor", [](auto& s) { return !s.getLINSettingsFor(Network(NetID::LIN_01)); }, silent},
    {"getEthernetSettingsFor", [](auto& s) { return !s.getEthernetSettingsFor(ethernet01); }, silent},
    {"getAutomotiveEthernetSettingsFor", [](auto& s) { return !s.getAutomotiveEthernetSettingsFor(ae01); }, silent},
    {"getTerminationGroups", [](auto& s) { return s.getTerminationGroups().empty(); }, silent},
    {"setSwitchPortModeFor", [](auto& s) { return !s.setSwitchPortModeFor(0, PhyRole::Master); }, silent},
    {"setSwitchPortEnabledFor", [](auto& s) { return !s.setSwitchPortEnabledFor(0, true); }, silent},
    {"setSwitchPortSpeedFor", [](auto& s) { return !s.setSwitchPortSpeedFor(0, LinkMode::Speed10G); }, silent},
    {"getSwitchPortModeFor", [](auto& s) { return !s.getSwitchPortModeFor(0); }, warned},
    {"getSwitchPortEnabledFor", [](auto& s) { return !s.getSwitchPortEnabledFor(0); }, warned},
    {"getSwitchPortSpeedFor", [](auto& s) { return !s.getSwitchPortSpeedFor(0); }, warned},
    {"setPhyRoleFor", [](auto& s) { return !s.setPhyRoleFor(ae01, PhyRole::Master); }, warned},
    {"setNetworkBitFor", [](auto& s) { return !s.setNetworkBitFor(ethernet01, true); }, warned},
    {"getPhyRoleFor", [](auto& s) { return !s.getPhyRoleFor(ae01); }, warned},
    {"getNetworkBitFor", [](auto& s) { return !s.getNetworkBitFor(ethernet01); }, warned},
    {"getSupportedLinkModesFor", [](auto& s) { return s.getSupportedLinkModesFor(ethernet01).empty(); }, silent},
    {"setLinkModeFor", [](auto& s) { return !s.setLinkModeFor(ethernet01, LinkMode::AutoNegotiation); }, warned},
    {"getLinkModeFor", [](auto& s) { return !s.getLinkModeFor(ethernet01); }, warned},
    {"getT1SPLCAEnabledFor", [](auto& s) { return !s.getT1SPLCAEnabledFor(ae01); }, warned},
    {"setT1SPLCAEnabledFor", [](auto& s) { return !s.setT1SPLCAEnabledFor(ae01, true); }, warned},
    {"getT1SLocalIdFor", [](auto& s) { return !s.getT1SLocalIdFor(ae01); }, warned},
    {"setT1SLocalIdFor", [](auto& s) { return !s.setT1SLocalIdFor(ae01, 1); }, silent},
    {"getT1SMaxNodesFor", [](auto& s) { return !s.getT1SMaxNodesFor(ae01); }, warned},
    {"setT1SMaxNodesFor", [](auto& s) { return !s.setT1SMaxNodesFor(ae01, 1); }, silent},
    {"getT1STransmitOpportunityTimerFor", [](auto& s) { return !s.getT1STransmitOpportunityTimerFor(ae01); }, warned},
    {"setT1STransmitOpportunityTimerFor", [](auto& s) { return !s.setT1STransmitOpportunityTimerFor(ae01, 1); },
     silent},
    {"getT1SMaxBurstCountFor", [](auto& s) { return !s.getT1SMaxBurstCountFor(ae01); }, warned},
    {"setT1SMaxBurstCountFor", [](auto& s) { return !s.setT1SMaxBurstCountFor(ae01, 1); }, silent},
    {"getT1SBurstTimerFor", [](auto& s) { return !s.getT1SBurstTimerFor(ae01); }, warned},
    {"setT1SBurstTimerFor", [](auto& s) { return !s.setT1SBurstTimerFor(ae01, 1); }, silent},
    {"getT1SLocalIdAlternateFor", [](auto& s) { return !s.getT1SLocalIdAlternateFor(ae01); }, warned},
    {"setT1SLocalIdAlternateFor", [](auto& s) { return !s.setT1SLocalIdAlternateFor(ae01, 1); }, silent},
    {"getT1STerminationFor", [](auto& s) { return !s.getT1STerminationFor(ae01); }, warned},
    {"setT1STerminationFor", [](auto& s) { return !s.setT1STerminationFor(ae01, true); }, warned},
    {"getT1SShowBeaconsFor", [](auto& s) { return !s.getT1SShowBeaconsFor(ae01); }, warned},
    {"setT1SShowBeaconsFor", [](auto& s) { return !s.setT1SShowBeaconsFor(ae01, true); }, warned},
    {"getT1SShowSpecialSymbolsFor", [](auto& s) { return !s.getT1SShowSpecialSymbolsFor(ae01); }, warned},
    {"setT1SShowSpecialSymbolsFor", [](auto& s) { return !s.setT1SShowSpecialSymbolsFor(ae01, true); }, warned},
    {"getT1SMultiIdEnabledFor", [](auto& s) { return !s.getT1SMultiIdEnabledFor(ae01); }, warned},
    {"setT1SMultiIdEnabledFor", [](auto& s) { return !s.setT1SMultiIdEnabledFor(ae01, true); }, warned},
    {"getT1SMultiIdFor", [](auto& s) { return !s.getT1SMultiIdFor(ae01, 0); }, warned},
    {"setT1SMultiIdFor", [](auto& s) { return !s.setT1SMultiIdFor(ae01, 0, 1); }, warned},
    {"getPerformanceBlastTestEnabled", [](auto& s) { return !s.getPerformanceBlastTestEnabled(); }, warned},
    {"setPerformanceBlastTestEnabled", [](auto& s) { return !s.setPerformanceBlastTestEnabled(true); }, silent},
    {"setMiscIOOutputFor", [](auto& s) { return !s.setMiscIOOutputFor(1, true); }, failed},
    {"setMiscIOModeFor", [](auto& s) { return !s.setMiscIOModeFor(1, 0); }, failed},
    {"getGPTPSettings", [](auto& s) { return !s.getGPTPSettings(); }, silent},
    {"getMutableGPTPSettings", [](auto& s) { return !s.getMutableGPTPSettings(); }, silent},
    {"getLinuxSettings", [](auto& s) { return !s.getLinuxSettings(); }, silent},
    {"getMutableLinuxSettings", [](auto& s) { return !s.getMutableLinuxSettings(); }, silent},
    {"getCANTerminationBits", [](auto& s) { return !s.getCANTerminationBits(); }, silent},
    {"getMutableCANTerminationBits", [](auto& s) { return !s.getMutableCANTerminationBits(); }, silent},
};

// The parameter picks the object under test: false for the base class, true for the model class.
class BaseAnswers : public ::testing::TestWithParam<bool> {};

// The base class itself, and a model class that overrides nothing.
TEST_P(BaseAnswers, AnswerNothingWithTheirEvents)
{
    // Declared before the settings, which are built on it, and so destroyed after them. Its
    // recorder collects the reports of both kinds of object.
    test::SettingsTestDevice device;
    std::unique_ptr<IDeviceSettings> settings =
        GetParam() ? std::make_unique<TeskBrannockSettings>(device) : std::make_unique<IDeviceSettings>(device, 142);
    // With a block loaded, the empty answers cannot be put down to settings that were never read.
    // The 0xFF fill means that an accessor which did read the block would find bits set instead of
    // zeros that look empty.
    test::loadBlock(*settings, std::vector<uint8_t>(2400, 0xFF));
    // The cases share one settings object, so each setter has to leave it unchanged for those that
    // follow.
    for (const BaseCase& c : baseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.empty(*settings));
        // take() also empties the recorder, so each case is compared with its own events only. It
        // must run for every row, even one that expects silence.
        EXPECT_EQ(device.recorder.take(), c.events);
    }
    // Checked once after the whole table: none of the refused setters left a change in the working
    // block.
    EXPECT_EQ(settings->deviceBlock, settings->workingBlock);
}

// Bool() supplies false and true, so the table runs twice.
INSTANTIATE_TEST_SUITE_P(BaseAndModelWithoutOverrides, BaseAnswers, ::testing::Bool());

} // namespace
} // namespace zarorv

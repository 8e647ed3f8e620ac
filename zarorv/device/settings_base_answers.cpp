/*
 * The answers come in four shapes: a null pointer for a settings record, an empty list, a plain
 * false, or an empty value after a SettingNotAvailable event. Null records raise no event here,
 * because callers such as `getBaudrateFor` turn the null into an event of their own. Getters of
 * single values report a warning, so that an empty answer is explained.
 * `getMutableCANTerminationBits` is the one answer that is worked out, from the settings state and
 * its read-only counterpart.
 */
#include "zarorv/device/device_settings.hpp"
#include "zarorv/device/settings_records.hpp"

// What a model without the matching part of the settings structure answers. The warnings tell a
// caller that asked for a value that the model has none; most setters fail quietly.
namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

// `Result{}` is value-initialized: false for bool, and an optional without a value for the
// getters. An `std::optional<bool>` therefore comes back empty, which a caller can tell apart from
// a setting that is off.
template <typename Result>
Result notAvailable(const ReportFunction& report, Severity severity = Severity::Warning)
{
    report(Type::SettingNotAvailable, severity);
    return Result{};
}

} // namespace

// `getBaudrateFor` and `setBaudrateFor` report CANSettingsNotAvailable on this null, so an event
// here would make two for one failure.
const uint8_t* IDeviceSettings::getCANSettingsFor(const Network&) const
{
    return nullptr;
}

// The FD baud rate methods answer this null with CANFDSettingsNotAvailable.
const uint8_t* IDeviceSettings::getCANFDSettingsFor(const Network&) const
{
    return nullptr;
}

const uint8_t* IDeviceSettings::getLSFTCANSettingsFor(const Network&) const
{
    return nullptr;
}

const uint8_t* IDeviceSettings::getSWCANSettingsFor(const Network&) const
{
    return nullptr;
}

// The LIN branches test for null before they add the offset of the rate.
const uint8_t* IDeviceSettings::getLINSettingsFor(const Network&) const
{
    return nullptr;
}

// `readEthernet` reads through its pointer at once, so this null has to be caught before it gets
// there.
const uint8_t* IDeviceSettings::getEthernetSettingsFor(const Network&) const
{
    return nullptr;
}

const uint8_t* IDeviceSettings::getAutomotiveEthernetSettingsFor(const Network&) const
{
    return nullptr;
}

// No event: a caller looping over the groups simply finds none.
std::vector<std::vector<Network>> IDeviceSettings::getTerminationGroups() const
{
    return {};
}

// The three switch port setters refuse without an event, while the matching getters below report a
// warning.
bool IDeviceSettings::setSwitchPortModeFor(uint8_t, PhyRole)
{
    return false;
}

bool IDeviceSettings::setSwitchPortEnabledFor(uint8_t, bool)
{
    return false;
}

bool IDeviceSettings::setSwitchPortSpeedFor(uint8_t, LinkMode)
{
    return false;
}

std::optional<IDeviceSettings::PhyRole> IDeviceSettings::getSwitchPortModeFor(uint8_t) const
{
    return notAvailable<std::optional<PhyRole>>(report);
}

// Empty means that the model has no such setting; false would mean a disabled port.
std::optional<bool> IDeviceSettings::getSwitchPortEnabledFor(uint8_t) const
{
    return notAvailable<std::optional<bool>>(report);
}

std::optional<IDeviceSettings::LinkMode> IDeviceSettings::getSwitchPortSpeedFor(uint8_t) const
{
    return notAvailable<std::optional<LinkMode>>(report);
}

// Unlike the switch port setters, this refusal comes with a warning.
bool IDeviceSettings::setPhyRoleFor(const Network&, PhyRole)
{
    return notAvailable<bool>(report);
}

bool IDeviceSettings::setNetworkBitFor(const Network&, bool)
{
    return notAvailable<bool>(report);
}

std::optional<IDeviceSettings::PhyRole> IDeviceSettings::getPhyRoleFor(const Network&) const
{
    return notAvailable<std::optional<PhyRole>>(report);
}

std::optional<bool> IDeviceSettings::getNetworkBitFor(const Network&) const
{
    return notAvailable<std::optional<bool>>(report);
}

// An empty list says by itself that no mode can be chosen, so only the link mode getter and setter
// report.
std::vector<IDeviceSettings::LinkMode> IDeviceSettings::getSupportedLinkModesFor(const Network&) const
{
    return {};
}

bool IDeviceSettings::setLinkModeFor(const Network&, LinkMode)
{
    return notAvailable<bool>(report);
}

std::optional<IDeviceSettings::LinkMode> IDeviceSettings::getLinkModeFor(const Network&) const
{
    return notAvailable<std::optional<LinkMode>>(report);
}

std::optional<bool> IDeviceSettings::getT1SPLCAEnabledFor(const Network&) const
{
    return notAvailable<std::optional<bool>>(report);
}

bool IDeviceSettings::setT1SPLCAEnabledFor(const Network&, bool)
{
    return notAvailable<bool>(report);
}

std::optional<uint8_t> IDeviceSettings::getT1SLocalIdFor(const Network&) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

// Refuses without an event, as do the setters for the node count, the transmit opportunity timer,
// the burst count, the burst timer and the alternate id. Their getters do warn.
bool IDeviceSettings::setT1SLocalIdFor(const Network&, uint8_t)
{
    return false;
}

std::optional<uint8_t> IDeviceSettings::getT1SMaxNodesFor(const Network&) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

bool IDeviceSettings::setT1SMaxNodesFor(const Network&, uint8_t)
{
    return false;
}

std::optional<uint8_t> IDeviceSettings::getT1STransmitOpportunityTimerFor(const Network&) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

bool IDeviceSettings::setT1STransmitOpportunityTimerFor(const Network&, uint8_t)
{
    return false;
}

std::optional<uint8_t> IDeviceSettings::getT1SMaxBurstCountFor(const Network&) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

bool IDeviceSettings::setT1SMaxBurstCountFor(const Network&, uint8_t)
{
    return false;
}

std::optional<uint8_t> IDeviceSettings::getT1SBurstTimerFor(const Network&) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

bool IDeviceSettings::setT1SBurstTimerFor(const Network&, uint8_t)
{
    return false;
}

std::optional<uint8_t> IDeviceSettings::getT1SLocalIdAlternateFor(const Network&) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

bool IDeviceSettings::setT1SLocalIdAlternateFor(const Network&, uint8_t)
{
    return false;
}

std::optional<bool> IDeviceSettings::getT1STerminationFor(const Network&) const
{
    return notAvailable<std::optional<bool>>(report);
}

// From here on the T1S setters report a warning as well as answering false.
bool IDeviceSettings::setT1STerminationFor(const Network&, bool)
{
    return notAvailable<bool>(report);
}

std::optional<bool> IDeviceSettings::getT1SShowBeaconsFor(const Network&) const
{
    return notAvailable<std::optional<bool>>(report);
}

bool IDeviceSettings::setT1SShowBeaconsFor(const Network&, bool)
{
    return notAvailable<bool>(report);
}

std::optional<bool> IDeviceSettings::getT1SShowSpecialSymbolsFor(const Network&) const
{
    return notAvailable<std::optional<bool>>(report);
}

bool IDeviceSettings::setT1SShowSpecialSymbolsFor(const Network&, bool)
{
    return notAvailable<bool>(report);
}

std::optional<bool> IDeviceSettings::getT1SMultiIdEnabledFor(const Network&) const
{
    return notAvailable<std::optional<bool>>(report);
}

bool IDeviceSettings::setT1SMultiIdEnabledFor(const Network&, bool)
{
    return notAvailable<bool>(report);
}

// The index is not looked at, so one out of range gets the same answer as a valid one.
std::optional<uint8_t> IDeviceSettings::getT1SMultiIdFor(const Network&, uint8_t) const
{
    return notAvailable<std::optional<uint8_t>>(report);
}

bool IDeviceSettings::setT1SMultiIdFor(const Network&, uint8_t, uint8_t)
{
    return notAvailable<bool>(report);
}

std::optional<bool> IDeviceSettings::getPerformanceBlastTestEnabled() const
{
    return notAvailable<std::optional<bool>>(report);
}

bool IDeviceSettings::setPerformanceBlastTestEnabled(bool)
{
    return false;
}

// The two MiscIO setters raise the severity from the default warning to an error.
bool IDeviceSettings::setMiscIOOutputFor(uint8_t, bool)
{
    return notAvailable<bool>(report, Severity::Error);
}

bool IDeviceSettings::setMiscIOModeFor(uint8_t, uint8_t)
{
    return notAvailable<bool>(report, Severity::Error);
}

const uint8_t* IDeviceSettings::getGPTPSettings() const
{
    return nullptr;
}

uint8_t* IDeviceSettings::getMutableGPTPSettings()
{
    return nullptr;
}

const uint8_t* IDeviceSettings::getLinuxSettings() const
{
    return nullptr;
}

// The optional itself is empty rather than holding a null pointer, so a caller has to test it
// before taking the pointer out.
std::optional<uint8_t*> IDeviceSettings::getMutableLinuxSettings()
{
    return std::nullopt;
}

const uint8_t* IDeviceSettings::getCANTerminationBits() const
{
    return nullptr;
}

// Null covers several cases: settings unavailable, settings read-only, no termination bits, or a
// working block too short to hold them.
uint8_t* IDeviceSettings::getMutableCANTerminationBits()
{
    if (unavailable || readOnly)
        return nullptr;
    // The read-only pointer serves to find the offset; what the caller gets to change is the same
    // place in the working block.
    return toWorking(getCANTerminationBits(), SettingsRecord::CanTerminationBits::size);
}

} // namespace zarorv

/*
 * Each public accessor names one field and lets shared helpers find its byte. It first asks
 * answersT1S whether the layout offers the field, and otherwise hands over to IDeviceSettings.
 * Then t1sRecordOffset turns the network into a record start, and placeOf supplies the position
 * and mask inside that record. Getters read through getT1SByte, with getT1SFlag making a bool of
 * the byte, and setters write through setT1S. The answersT1S step has to come first, because
 * t1sRecordOffset dereferences the layout's T1S part without a test.
 */
#include "zarorv/device/settings_records.hpp"
#include "zarorv/models/settings/model_settings.hpp"

#include <algorithm>

// The 10BASE-T1S (PLCA) fields of a model's T1S ports.
namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
using T1s = SettingsRecord::T1s;
using Extension = SettingsRecord::T1sExtension;

struct T1sPlace {
    T1sField field;
    bool extension; // in the extension record rather than the T1S record
    size_t at;
    uint8_t flag; // 0 for a whole byte
};

// Four fields share the flags byte and differ by mask, so each must be changed without disturbing
// the others. T1sMultiIdEnabled has a byte of its own, and T1sMultiId marks the first byte of a
// run that the index steps through.
constexpr T1sPlace t1sPlaces[]{
    {T1sPlcaEnabled, false, T1s::flags, T1s::enablePlca},
    {T1sLocalId, false, T1s::localId, 0},
    {T1sMaxNodes, false, T1s::maxNumNodes, 0},
    {T1sTransmitOpportunityTimer, false, T1s::toTimer, 0},
    {T1sMaxBurstCount, false, T1s::maxBurstCount, 0},
    {T1sBurstTimer, false, T1s::burstTimer, 0},
    {T1sLocalIdAlternate, false, T1s::localIdAlternate, 0},
    {T1sTermination, false, T1s::flags, T1s::enableTermination},
    {T1sShowBeacons, false, T1s::flags, T1s::showBeacons},
    {T1sShowSpecialSymbols, false, T1s::flags, T1s::showSpecialSymbols},
    {T1sMultiIdEnabled, true, Extension::enableMultiId, 0},
    {T1sMultiId, true, Extension::multiId, 0},
};

const T1sPlace& placeOf(T1sField field)
{
    // The search result is dereferenced without an end test, so a T1sField that reaches this needs
    // a row in the table.
    return *std::find_if(std::begin(t1sPlaces), std::end(t1sPlaces),
                         [field](const T1sPlace& place) { return place.field == field; });
}

size_t t1sRecordSize(const T1sPlace& place)
{
    // The area is requested for the whole record rather than one byte, so the size must belong to
    // the record that holds the field.
    return place.extension ? Extension::size : T1s::size;
}

} // namespace

bool ModelSettings::answersT1S(T1sField field) const
{
    // T1sField values act as bits of the fields mask, so a new field needs a bit of its own. A
    // model without a T1S part answers no field.
    return modelLayout.t1s && (modelLayout.t1s->fields & field) != 0;
}

std::optional<size_t> ModelSettings::t1sRecordOffset(const Network& net, T1sField field) const
{
    const auto& networks = modelLayout.t1s->networks;
    const auto found = std::find(networks.begin(), networks.end(), net.getNetID());
    const bool extension = placeOf(field).extension;
    // A missing extension list matters just for extension fields; the plain T1S ones still work
    // without it.
    if (found == networks.end() || (extension && !modelLayout.t1s->extensions)) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    // The lists run in parallel: the third network uses entry 2 of records or extensions.
    // Reordering one list alone would send settings to another port's record.
    const auto i = static_cast<size_t>(found - networks.begin());
    return extension ? modelLayout.t1s->extensions->at(i) : modelLayout.t1s->records.at(i);
}

std::optional<uint8_t> ModelSettings::getT1SByte(const Network& net, T1sField field, uint8_t index) const
{
    const auto offset = t1sRecordOffset(net, field);
    // The offset is looked up first, so an unknown network is reported even while the block is
    // empty.
    if (!offset || deviceBlock.empty())
        return std::nullopt;
    const T1sPlace& place = placeOf(field);
    const uint8_t* record = deviceArea(*offset, t1sRecordSize(place));
    if (!record) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    // The index is not checked here: the multi-id getter bounds it, and the other callers leave it
    // at 0. With a position of 4, index 2 reads byte 6.
    return record[place.at + index];
}

std::optional<bool> ModelSettings::getT1SFlag(const Network& net, T1sField field) const
{
    const auto byte = getT1SByte(net, field);
    if (!byte)
        return std::nullopt;
    // Without a mask the whole byte is the switch, and any nonzero value counts as on. With mask
    // 0x04, byte 0x06 is true and 0x02 is false.
    const uint8_t flag = placeOf(field).flag;
    return (flag ? (*byte & flag) : *byte) != 0;
}

bool ModelSettings::setT1S(const Network& net, T1sField field, uint8_t value, uint8_t index)
{
    const auto offset = t1sRecordOffset(net, field);
    if (!offset || workingBlock.empty())
        return false;
    const T1sPlace& place = placeOf(field);
    uint8_t* record = workingArea(*offset, t1sRecordSize(place));
    if (!record) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    uint8_t& byte = record[place.at + index];
    // For a masked field the value just means on or off. Mask 0x04 turns 0x03 into 0x07 when on
    // and back into 0x03 when off, keeping the other flags.
    if (!place.flag)
        byte = value;
    else
        byte = static_cast<uint8_t>(value ? byte | place.flag : byte & ~place.flag);
    return true;
}

std::optional<bool> ModelSettings::getT1SPLCAEnabledFor(const Network& net) const
{
    if (!answersT1S(T1sPlcaEnabled))
        return IDeviceSettings::getT1SPLCAEnabledFor(net);
    return getT1SFlag(net, T1sPlcaEnabled);
}

bool ModelSettings::setT1SPLCAEnabledFor(const Network& net, bool enabled)
{
    if (!answersT1S(T1sPlcaEnabled))
        return IDeviceSettings::setT1SPLCAEnabledFor(net, enabled);
    return setT1S(net, T1sPlcaEnabled, enabled);
}

std::optional<uint8_t> ModelSettings::getT1SLocalIdFor(const Network& net) const
{
    if (!answersT1S(T1sLocalId))
        return IDeviceSettings::getT1SLocalIdFor(net);
    return getT1SByte(net, T1sLocalId);
}

bool ModelSettings::setT1SLocalIdFor(const Network& net, uint8_t id)
{
    if (!answersT1S(T1sLocalId))
        return IDeviceSettings::setT1SLocalIdFor(net, id);
    // The whole byte is replaced, so a value from 0 to 255 is stored as given; the node-count,
    // timer and burst setters work the same way.
    return setT1S(net, T1sLocalId, id);
}

std::optional<uint8_t> ModelSettings::getT1SMaxNodesFor(const Network& net) const
{
    if (!answersT1S(T1sMaxNodes))
        return IDeviceSettings::getT1SMaxNodesFor(net);
    return getT1SByte(net, T1sMaxNodes);
}

bool ModelSettings::setT1SMaxNodesFor(const Network& net, uint8_t nodes)
{
    if (!answersT1S(T1sMaxNodes))
        return IDeviceSettings::setT1SMaxNodesFor(net, nodes);
    return setT1S(net, T1sMaxNodes, nodes);
}

std::optional<uint8_t> ModelSettings::getT1STransmitOpportunityTimerFor(const Network& net) const
{
    if (!answersT1S(T1sTransmitOpportunityTimer))
        return IDeviceSettings::getT1STransmitOpportunityTimerFor(net);
    return getT1SByte(net, T1sTransmitOpportunityTimer);
}

bool ModelSettings::setT1STransmitOpportunityTimerFor(const Network& net, uint8_t timer)
{
    if (!answersT1S(T1sTransmitOpportunityTimer))
        return IDeviceSettings::setT1STransmitOpportunityTimerFor(net, timer);
    return setT1S(net, T1sTransmitOpportunityTimer, timer);
}

std::optional<uint8_t> ModelSettings::getT1SMaxBurstCountFor(const Network& net) const
{
    if (!answersT1S(T1sMaxBurstCount))
        return IDeviceSettings::getT1SMaxBurstCountFor(net);
    return getT1SByte(net, T1sMaxBurstCount);
}

bool ModelSettings::setT1SMaxBurstCountFor(const Network& net, uint8_t count)
{
    if (!answersT1S(T1sMaxBurstCount))
        return IDeviceSettings::setT1SMaxBurstCountFor(net, count);
    return setT1S(net, T1sMaxBurstCount, count);
}

std::optional<uint8_t> ModelSettings::getT1SBurstTimerFor(const Network& net) const
{
    if (!answersT1S(T1sBurstTimer))
        return IDeviceSettings::getT1SBurstTimerFor(net);
    return getT1SByte(net, T1sBurstTimer);
}

bool ModelSettings::setT1SBurstTimerFor(const Network& net, uint8_t timer)
{
    if (!answersT1S(T1sBurstTimer))
        return IDeviceSettings::setT1SBurstTimerFor(net, timer);
    return setT1S(net, T1sBurstTimer, timer);
}

std::optional<uint8_t> ModelSettings::getT1SLocalIdAlternateFor(const Network& net) const
{
    if (!answersT1S(T1sLocalIdAlternate))
        return IDeviceSettings::getT1SLocalIdAlternateFor(net);
    return getT1SByte(net, T1sLocalIdAlternate);
}

bool ModelSettings::setT1SLocalIdAlternateFor(const Network& net, uint8_t id)
{
    if (!answersT1S(T1sLocalIdAlternate))
        return IDeviceSettings::setT1SLocalIdAlternateFor(net, id);
    return setT1S(net, T1sLocalIdAlternate, id);
}

std::optional<bool> ModelSettings::getT1STerminationFor(const Network& net) const
{
    if (!answersT1S(T1sTermination))
        return IDeviceSettings::getT1STerminationFor(net);
    // Tests one mask of the shared flags byte, so the PLCA, beacon and symbol bits do not affect
    // the answer.
    return getT1SFlag(net, T1sTermination);
}

bool ModelSettings::setT1STerminationFor(const Network& net, bool enabled)
{
    if (!answersT1S(T1sTermination))
        return IDeviceSettings::setT1STerminationFor(net, enabled);
    return setT1S(net, T1sTermination, enabled);
}

std::optional<bool> ModelSettings::getT1SShowBeaconsFor(const Network& net) const
{
    if (!answersT1S(T1sShowBeacons))
        return IDeviceSettings::getT1SShowBeaconsFor(net);
    return getT1SFlag(net, T1sShowBeacons);
}

bool ModelSettings::setT1SShowBeaconsFor(const Network& net, bool enabled)
{
    if (!answersT1S(T1sShowBeacons))
        return IDeviceSettings::setT1SShowBeaconsFor(net, enabled);
    return setT1S(net, T1sShowBeacons, enabled);
}

std::optional<bool> ModelSettings::getT1SShowSpecialSymbolsFor(const Network& net) const
{
    if (!answersT1S(T1sShowSpecialSymbols))
        return IDeviceSettings::getT1SShowSpecialSymbolsFor(net);
    return getT1SFlag(net, T1sShowSpecialSymbols);
}

bool ModelSettings::setT1SShowSpecialSymbolsFor(const Network& net, bool enabled)
{
    if (!answersT1S(T1sShowSpecialSymbols))
        return IDeviceSettings::setT1SShowSpecialSymbolsFor(net, enabled);
    return setT1S(net, T1sShowSpecialSymbols, enabled);
}

std::optional<bool> ModelSettings::getT1SMultiIdEnabledFor(const Network& net) const
{
    if (!answersT1S(T1sMultiIdEnabled))
        return IDeviceSettings::getT1SMultiIdEnabledFor(net);
    // This field sits in the extension record, so a model that offers it also needs extensions in
    // its layout; otherwise the result is empty after an event.
    return getT1SFlag(net, T1sMultiIdEnabled);
}

bool ModelSettings::setT1SMultiIdEnabledFor(const Network& net, bool enabled)
{
    if (!answersT1S(T1sMultiIdEnabled))
        return IDeviceSettings::setT1SMultiIdEnabledFor(net, enabled);
    return setT1S(net, T1sMultiIdEnabled, enabled);
}

std::optional<uint8_t> ModelSettings::getT1SMultiIdFor(const Network& net, uint8_t index) const
{
    if (!answersT1S(T1sMultiId))
        return IDeviceSettings::getT1SMultiIdFor(net, index);
    // The bound belongs here because getT1SByte adds the index as it is. An index equal to
    // multiIdCount is already too large.
    if (index >= Extension::multiIdCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return std::nullopt;
    }
    return getT1SByte(net, T1sMultiId, index);
}

bool ModelSettings::setT1SMultiIdFor(const Network& net, uint8_t index, uint8_t id)
{
    if (!answersT1S(T1sMultiId))
        return IDeviceSettings::setT1SMultiIdFor(net, index, id);
    if (index >= Extension::multiIdCount) {
        report(Type::ParameterOutOfRange, Severity::Error);
        return false;
    }
    // setT1S takes the value before the index, the reverse of this method's own order. Both are
    // uint8_t, so a swap would compile and write the wrong byte.
    return setT1S(net, T1sMultiId, id, index);
}

} // namespace zarorv

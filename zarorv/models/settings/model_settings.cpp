/*
 * Answers the settings accessors for models that differ only in where their block keeps things.
 * Each accessor looks up an offset in the model's layout and asks for an area of the record's size
 * there. Getters read the device area, while setters and the mutable accessors use the working
 * area. A part that the layout lacks yields null, an empty result or the base class's answer.
 */
#include "zarorv/models/settings/model_settings.hpp"

#include "zarorv/device/settings_records.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zarorv {
namespace {

namespace Record = SettingsRecord;

// Returns an optional because 0 is a valid offset: the Brelo 3 keeps DWCAN_01 there. If a network
// is listed twice, the first entry counts.
std::optional<size_t> offsetOf(NetworkOffsets offsets, Network::NetID id)
{
    const auto found =
        std::find_if(offsets.begin(), offsets.end(), [id](const NetworkOffset& entry) { return entry.net == id; });
    if (found == offsets.end())
        return std::nullopt;
    return found->offset;
}

} // namespace

ModelSettings::ModelSettings(Device& device, size_t structSize, const ModelLayout& layout)
    : IDeviceSettings(device, structSize), modelLayout(layout)
{}

// Null when the network is not in the table or when deviceArea has no such area, so callers must
// check before reading.
const uint8_t* ModelSettings::recordIn(NetworkOffsets offsets, const Network& net, size_t size) const
{
    const auto offset = offsetOf(offsets, net.getNetID());
    return offset ? deviceArea(*offset, size) : nullptr;
}

const uint8_t* ModelSettings::getCANSettingsFor(const Network& net) const
{
    return recordIn(modelLayout.can, net, Record::Can::size);
}

// Finds the CAN FD record from the CAN table, as the layout has no table of its own for it. On the
// Brelo 4-4, DWCAN_03 has its CAN record at 46, so this one is at 46 plus distanceFromCan.
const uint8_t* ModelSettings::getCANFDSettingsFor(const Network& net) const
{
    if (!modelLayout.canFdAfterCan)
        return nullptr;
    const auto& without = modelLayout.withoutCanFd;
    // Networks named here have a CAN record but none for CAN FD; without this check the bytes
    // after their CAN record would be taken for one.
    if (std::find(without.begin(), without.end(), net.getNetID()) != without.end())
        return nullptr;
    const auto can = offsetOf(modelLayout.can, net.getNetID());
    return can ? deviceArea(*can + Record::CanFd::distanceFromCan, Record::CanFd::size) : nullptr;
}

const uint8_t* ModelSettings::getLSFTCANSettingsFor(const Network& net) const
{
    return recordIn(modelLayout.lsftcan, net, Record::Lsftcan::size);
}

const uint8_t* ModelSettings::getSWCANSettingsFor(const Network& net) const
{
    return recordIn(modelLayout.swcan, net, Record::Swcan::size);
}

const uint8_t* ModelSettings::getLINSettingsFor(const Network& net) const
{
    return recordIn(modelLayout.lin, net, Record::Lin::size);
}

const uint8_t* ModelSettings::getEthernetSettingsFor(const Network& net) const
{
    return recordIn(modelLayout.ethernet, net, Record::Ethernet::size);
}

const uint8_t* ModelSettings::getAutomotiveEthernetSettingsFor(const Network& net) const
{
    return recordIn(modelLayout.automotiveEthernet, net, Record::AutomotiveEthernet::size);
}

// Builds the groups anew on each call, in layout order. A layout without groups gives an empty
// list.
std::vector<std::vector<Network>> ModelSettings::getTerminationGroups() const
{
    std::vector<std::vector<Network>> groups;
    for (const NetIDs& ids : modelLayout.terminationGroups) {
        auto& group = groups.emplace_back();
        for (const Network::NetID id : ids)
            group.emplace_back(id, true);
    }
    return groups;
}

// Without an offset in the layout the base class answers. With one, no value means that the block
// could not be read, and any nonzero word counts as enabled.
std::optional<bool> ModelSettings::getPerformanceBlastTestEnabled() const
{
    if (!modelLayout.blastTest)
        return IDeviceSettings::getPerformanceBlastTestEnabled();
    const uint8_t* flag = deviceArea(*modelLayout.blastTest, sizeof(uint16_t));
    if (!flag)
        return std::nullopt;
    return wire::loadU16(flag) != 0;
}

// Changes only the working area, while the getter reads the device area. False means that the
// working area was not available and nothing was stored.
bool ModelSettings::setPerformanceBlastTestEnabled(bool enabled)
{
    if (!modelLayout.blastTest)
        return IDeviceSettings::setPerformanceBlastTestEnabled(enabled);
    uint8_t* flag = workingArea(*modelLayout.blastTest, sizeof(uint16_t));
    if (!flag)
        return false;
    wire::storeU16(flag, enabled ? 1 : 0);
    return true;
}

const uint8_t* ModelSettings::getGPTPSettings() const
{
    return modelLayout.gptpArea ? deviceArea(*modelLayout.gptpArea, Record::Gptp::size) : nullptr;
}

// Gives the working copy of the area that getGPTPSettings reads from the device's block, or null
// if the layout has none.
uint8_t* ModelSettings::getMutableGPTPSettings()
{
    return modelLayout.gptpArea ? workingArea(*modelLayout.gptpArea, Record::Gptp::size) : nullptr;
}

const uint8_t* ModelSettings::getLinuxSettings() const
{
    return modelLayout.linuxArea ? deviceArea(*modelLayout.linuxArea, Record::Linux::size) : nullptr;
}

std::optional<uint8_t*> ModelSettings::getMutableLinuxSettings()
{
    uint8_t* area = modelLayout.linuxArea ? workingArea(*modelLayout.linuxArea, Record::Linux::size) : nullptr;
    // Turns a null area into an empty optional, so a caller that finds a value never holds a null
    // pointer.
    if (!area)
        return std::nullopt;
    return area;
}

// Reads the bits straight from the device's block. MarloSettings overrides this, as its layout
// sets no canTerminationBits and it keeps the word in members.
const uint8_t* ModelSettings::getCANTerminationBits() const
{
    if (!modelLayout.canTerminationBits)
        return nullptr;
    return deviceArea(*modelLayout.canTerminationBits, Record::CanTerminationBits::size);
}

} // namespace zarorv

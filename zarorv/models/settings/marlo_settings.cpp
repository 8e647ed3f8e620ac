/*
 * Describes a 64-byte block and keeps its termination bits in two members beside it. Callers edit
 * the pending word, apply copies it into the working block and writes, and refresh loads both
 * members from the device's block.
 */
#include "zarorv/models/settings/marlo_settings.hpp"

#include "zarorv/models/settings/shared_settings_tables.hpp"
#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {
namespace {

using enum Network::NetID;

constexpr NetworkOffset marloCan[]{{DWCAN_01, 4}, {LSFTCAN_01, 30}};
// LSFTCAN_01 is also in marloCan at the same offset, so both getters find their record at 30; keep
// the two entries equal.
constexpr NetworkOffset lsftcan[]{{LSFTCAN_01, 30}};
constexpr NetworkOffset marloSwcan[]{{SWCAN_01, 16}};
constexpr NetIDs marloTerminationGroups[]{SharedSettingsTables::dwcan01};

constexpr ModelLayout marloLayout{
    .can = marloCan,
    .lsftcan = lsftcan,
    .swcan = marloSwcan,
    .terminationGroups = marloTerminationGroups,
    .blastTest = 48,
};

// The 16-bit word of the block that holds the termination bits.
constexpr size_t terminationBitsAt = 58;

} // namespace

MarloSettings::MarloSettings(Device& device) : ModelSettings(device, 64, marloLayout) {}

// On failure both members keep their earlier values. On success unsaved edits to the pending word
// are replaced by the device's value.
bool MarloSettings::refresh()
{
    if (!ModelSettings::refresh())
        return false;
    const uint8_t* bits = deviceArea(terminationBitsAt, sizeof(uint16_t));
    if (!bits)
        return false;
    activeTerminationBits = pendingTerminationBits = wire::loadU16(bits);
    return true;
}

bool MarloSettings::apply(bool temporary)
{
    // Must come before the base's apply, or the write would go out without the pending bits.
    if (uint8_t* bits = workingArea(terminationBitsAt, sizeof(uint16_t)))
        wire::storeU16(bits, pendingTerminationBits);
    // The base ends with this class's refresh, which takes both members from the block read back.
    if (!ModelSettings::apply(temporary))
        return false;
    if (const uint8_t* bits = deviceArea(terminationBitsAt, sizeof(uint16_t)))
        activeTerminationBits = wire::loadU16(bits);
    return true;
}

// Null until the device block covers the word at 58. The pointer leads to the member, so a later
// refresh changes what it shows.
const uint8_t* MarloSettings::getCANTerminationBits() const
{
    if (!deviceArea(terminationBitsAt, sizeof(uint16_t)))
        return nullptr;
    return reinterpret_cast<const uint8_t*>(&activeTerminationBits);
}

// Edits made through this pointer reach the working block only in apply, and a refresh before that
// discards them.
uint8_t* MarloSettings::getMutableCANTerminationBits()
{
    if (!workingArea(terminationBitsAt, sizeof(uint16_t)))
        return nullptr;
    return reinterpret_cast<uint8_t*>(&pendingTerminationBits);
}

} // namespace zarorv

/*
 * Reads a counted list of 16-byte entries, one for each component, into version structures.
 */
#include "zarorv/messages/component_versions_message.hpp"

namespace zarorv {
namespace {

constexpr size_t countOffset = 4;
constexpr size_t componentEntriesOffset = 6;
constexpr size_t componentEntrySize = 16;

ComponentVersion readComponentEntry(const uint8_t* entry)
{
    // Byte 3 is skipped, so the three 32-bit values start at byte 4 and fill the entry.
    return {entry[0] != 0,
            entry[1],
            entry[2],
            wire::loadU32(entry + 4),
            wire::loadU32(entry + 8),
            wire::loadU32(entry + 12)};
}

} // namespace

std::shared_ptr<ComponentVersionsMessage> ComponentVersionsMessage::read(wire::Bytes payload)
{
    // Created before the checks because a short or inconsistent payload gives an empty message
    // rather than null.
    auto message = std::make_shared<ComponentVersionsMessage>();
    if (payload.size() < componentEntriesOffset)
        return message;
    const size_t count = wire::loadU16(&payload[countOffset]);
    // Two entries need 6 + 2 * 16 = 38 bytes.
    if (count == 0 || !wire::holds(payload, componentEntriesOffset, componentEntrySize * count))
        return message;
    message->versions.reserve(count);
    for (size_t i = 0; i < count; ++i)
        message->versions.push_back(readComponentEntry(&payload[componentEntriesOffset + componentEntrySize * i]));
    return message;
}

} // namespace zarorv

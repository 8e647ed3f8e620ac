/*
 * Reads a counted list of 8-byte entries into a map from network to MAC address, translating the
 * device's own network indexes on the way.
 */
#include "zarorv/messages/all_mac_addresses_message.hpp"

#include "zarorv/messages/device_network_index.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr size_t macEntriesOffset = 6;
constexpr size_t macEntrySize = 8; // network index, unused byte, address
constexpr size_t addressOffset = 2;

} // namespace

std::shared_ptr<AllMACAddressesMessage> AllMACAddressesMessage::read(wire::Bytes payload)
{
    if (payload.size() < macEntriesOffset)
        return nullptr;
    const size_t count = wire::loadU16(&payload[4]);
    // The loop reads without further checks, so this must cover the last entry: 3 entries need 6 +
    // 3 * 8 = 30 bytes.
    if (count > maximumEntries || !wire::holds(payload, macEntriesOffset, macEntrySize * count))
        return nullptr;
    auto message = std::make_shared<AllMACAddressesMessage>();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = &payload[macEntriesOffset + macEntrySize * i];
        MACAddress address;
        std::copy_n(entry + addressOffset, address.size(), address.begin());
        // Indexes without a network share the INVALID key, so just the first of them is kept.
        message->macAddresses.emplace(netIdOfDeviceIndex(entry[0]), address);
    }
    return message;
}

} // namespace zarorv

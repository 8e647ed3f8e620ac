/*
 * Classifies network ids and takes apart the ids of networks on sub-devices, both by scanning
 * constant range tables. With expansion, the constructor and typeOfNetId go through
 * splitSubdeviceNetId first, so the type is that of the base id and not of the combined one.
 */
#include "zarorv/network/network.hpp"

#include <array>
#include <tuple>

namespace zarorv {
namespace {

using NetID = Network::NetID;
using NetworkType = Network::Type;

// Both ends are inclusive. The rows do not overlap, so their order does not affect the result.
struct TypeRange {
    uint16_t first;
    uint16_t last;
    NetworkType type;
};

// Every id not covered here is Other.
constexpr TypeRange typeRanges[] = {
    {0, 0, NetworkType::Internal},
    {1, 2, NetworkType::CAN},
    {3, 3, NetworkType::SWCAN},
    {4, 4, NetworkType::LSFTCAN},
    {9, 9, NetworkType::ISO9141},
    {10, 12, NetworkType::Internal},
    {14, 14, NetworkType::ISO9141},
    {16, 16, NetworkType::LIN},
    {17, 19, NetworkType::AutomotiveEthernet},
    {21, 21, NetworkType::Internal},
    {23, 23, NetworkType::Internal},
    {25, 25, NetworkType::Internal},
    {37, 37, NetworkType::Internal},
    {40, 40, NetworkType::Internal},
    {41, 41, NetworkType::ISO9141},
    {42, 42, NetworkType::CAN},
    {44, 44, NetworkType::CAN},
    {45, 46, NetworkType::AutomotiveEthernet},
    {47, 47, NetworkType::ISO9141},
    {48, 50, NetworkType::LIN},
    {52, 52, NetworkType::Internal},
    {54, 54, NetworkType::Internal},
    {60, 60, NetworkType::Internal},
    {61, 62, NetworkType::CAN},
    {68, 68, NetworkType::SWCAN},
    {69, 69, NetworkType::Ethernet},
    {70, 70, NetworkType::Internal},
    {72, 72, NetworkType::SPI},
    {73, 73, NetworkType::AutomotiveEthernet},
    {75, 79, NetworkType::AutomotiveEthernet},
    {80, 83, NetworkType::FlexRay},
    {84, 84, NetworkType::LIN},
    {85, 86, NetworkType::FlexRay},
    {87, 87, NetworkType::AutomotiveEthernet},
    {88, 88, NetworkType::I2C},
    {90, 92, NetworkType::MOST},
    {93, 93, NetworkType::Ethernet},
    {96, 97, NetworkType::CAN},
    {98, 98, NetworkType::LIN},
    {99, 99, NetworkType::LSFTCAN},
    {187, 187, NetworkType::Internal},
    {221, 221, NetworkType::Internal},
    {224, 224, NetworkType::Internal},
    {239, 240, NetworkType::Internal},
    {242, 244, NetworkType::Internal},
    {513, 513, NetworkType::Internal},
    {517, 519, NetworkType::I2C},
    {520, 521, NetworkType::Ethernet},
    {522, 523, NetworkType::A2B},
    {524, 524, NetworkType::Ethernet},
    {534, 541, NetworkType::CAN},
    {542, 543, NetworkType::LIN},
    {544, 544, NetworkType::SPI},
    {545, 552, NetworkType::MDIO},
    {553, 556, NetworkType::AutomotiveEthernet},
    {557, 562, NetworkType::SPI},
    {563, 570, NetworkType::LIN},
    {0xFFFE, 0xFFFF, NetworkType::Invalid},
};

// Old sub-device ids carry an index into this table instead of the network's own id.
constexpr std::array<uint16_t, 51> legacyBaseIds = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, // 0-16
    41, 42, 44, 47, 48, 49, 50, 0,  53, 88, 72, 80, 90, 91, 92,         // 17-31
    61, 62, 63, 64, 65, 66, 67, 68, 81, 82, 83, 84, 93, 69, 52,         // 32-46
    96, 97, 98, 99,                                                     // 47-50
};

// A legacy range is 51 ids wide, one for each entry of legacyBaseIds, and its offset is an index
// into that table. The other ranges are 0x1000 wide and their offset is the base id itself.
struct SubDeviceRange {
    uint16_t first;
    uint16_t last;
    uint8_t slot;
    bool legacy;
};

// Tested in this order.
constexpr SubDeviceRange subDeviceRanges[] = {
    {100, 150, 1, true},
    {0x1200, 0x21FF, 1, false},
    {200, 250, 2, true},
    {0x2200, 0x31FF, 2, false},
};

uint16_t raw(NetID id)
{
    return static_cast<uint16_t>(id);
}

} // namespace

// Without expansion the id is its own base and the slot stays 0, even if the id lies in a
// sub-device range.
Network::Network(NetID id, bool expand) : netid(id), type(typeOfNetId(id, expand)), baseNetId(id), subDeviceSlot(0)
{
    if (expand)
        std::tie(subDeviceSlot, baseNetId) = splitSubdeviceNetId(id);
}

Network::Type Network::typeOfNetId(NetID id, bool expand)
{
    const uint16_t value = raw(expand ? splitSubdeviceNetId(id).second : id);
    for (const auto& range : typeRanges) {
        if (value >= range.first && value <= range.last)
            return range.type;
    }
    return NetworkType::Other;
}

std::pair<uint8_t, Network::NetID> Network::splitSubdeviceNetId(NetID id)
{
    const uint16_t value = raw(id);
    for (const auto& range : subDeviceRanges) {
        if (value < range.first || value > range.last)
            continue;
        // Id 118 gives offset 18 in a legacy range, and entry 18 of the table is 42, so the result
        // is slot 1, DWCAN_02. Id 0x222A gives offset 0x2A, which is 42 directly: slot 2,
        // DWCAN_02.
        const auto offset = static_cast<uint16_t>(value - range.first);
        return {range.slot, range.legacy ? legacyIndexToNetId(offset) : static_cast<NetID>(offset)};
    }
    // An id outside the ranges comes back unchanged, so it gets the same type with and without
    // expansion.
    return {0, id};
}

Network::NetID Network::legacyIndexToNetId(uint16_t index)
{
    // The legacy ranges cannot produce an index past the table, so the bound matters only to
    // direct callers. They get 0 for it, the same value that entries 0 and 24 hold.
    return static_cast<NetID>(index < legacyBaseIds.size() ? legacyBaseIds[index] : 0);
}

} // namespace zarorv

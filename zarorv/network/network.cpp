#include "zarorv/network/network.hpp"

#include <array>
#include <tuple>

namespace zarorv {
namespace {

using NetID = Network::NetID;
using Type = Network::Type;

struct TypeRange {
    uint16_t first;
    uint16_t last;
    Type type;
};

// Every id not covered here is Other.
constexpr TypeRange typeRanges[] = {
    {0, 0, Type::Internal},
    {1, 2, Type::CAN},
    {3, 3, Type::SWCAN},
    {4, 4, Type::LSFTCAN},
    {9, 9, Type::ISO9141},
    {10, 12, Type::Internal},
    {14, 14, Type::ISO9141},
    {16, 16, Type::LIN},
    {17, 19, Type::AutomotiveEthernet},
    {21, 21, Type::Internal},
    {23, 23, Type::Internal},
    {25, 25, Type::Internal},
    {37, 37, Type::Internal},
    {40, 40, Type::Internal},
    {41, 41, Type::ISO9141},
    {42, 42, Type::CAN},
    {44, 44, Type::CAN},
    {45, 46, Type::AutomotiveEthernet},
    {47, 47, Type::ISO9141},
    {48, 50, Type::LIN},
    {52, 52, Type::Internal},
    {54, 54, Type::Internal},
    {60, 60, Type::Internal},
    {61, 62, Type::CAN},
    {68, 68, Type::SWCAN},
    {69, 69, Type::Ethernet},
    {70, 70, Type::Internal},
    {72, 72, Type::SPI},
    {73, 73, Type::AutomotiveEthernet},
    {75, 79, Type::AutomotiveEthernet},
    {80, 83, Type::FlexRay},
    {84, 84, Type::LIN},
    {85, 86, Type::FlexRay},
    {87, 87, Type::AutomotiveEthernet},
    {88, 88, Type::I2C},
    {90, 92, Type::MOST},
    {93, 93, Type::Ethernet},
    {96, 97, Type::CAN},
    {98, 98, Type::LIN},
    {99, 99, Type::LSFTCAN},
    {187, 187, Type::Internal},
    {221, 221, Type::Internal},
    {224, 224, Type::Internal},
    {239, 240, Type::Internal},
    {242, 244, Type::Internal},
    {513, 513, Type::Internal},
    {517, 519, Type::I2C},
    {520, 521, Type::Ethernet},
    {522, 523, Type::A2B},
    {524, 524, Type::Ethernet},
    {534, 541, Type::CAN},
    {542, 543, Type::LIN},
    {544, 544, Type::SPI},
    {545, 552, Type::MDIO},
    {553, 556, Type::AutomotiveEthernet},
    {557, 562, Type::SPI},
    {563, 570, Type::LIN},
    {0xFFFE, 0xFFFF, Type::Invalid},
};

// Old sub-device ids carry an index into this table instead of the network's own id.
constexpr std::array<uint16_t, 51> legacyBaseIds = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, // 0-16
    41, 42, 44, 47, 48, 49, 50, 0,  53, 88, 72, 80, 90, 91, 92,         // 17-31
    61, 62, 63, 64, 65, 66, 67, 68, 81, 82, 83, 84, 93, 69, 52,         // 32-46
    96, 97, 98, 99,                                                     // 47-50
};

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
    return Type::Other;
}

std::pair<uint8_t, Network::NetID> Network::splitSubdeviceNetId(NetID id)
{
    const uint16_t value = raw(id);
    for (const auto& range : subDeviceRanges) {
        if (value < range.first || value > range.last)
            continue;
        const auto offset = static_cast<uint16_t>(value - range.first);
        return {range.slot, range.legacy ? legacyIndexToNetId(offset) : static_cast<NetID>(offset)};
    }
    return {0, id};
}

Network::NetID Network::legacyIndexToNetId(uint16_t index)
{
    return static_cast<NetID>(index < legacyBaseIds.size() ? legacyBaseIds[index] : 0);
}

} // namespace zarorv

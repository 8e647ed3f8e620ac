/*
 * Translates the network index a device uses in its replies into a network id by table lookup.
 */
#include "zarorv/messages/device_network_index.hpp"

#include <array>

namespace zarorv {
namespace {

// The position is the device's index, so entries must not be moved: index 2 gives id 16. The
// 0xFFFF holds position 74 so that later indexes keep their places.
constexpr std::array<uint16_t, 101> netIds = {
    1,   2,   16,  48,  0,   42,  4,   3,   44,  53,  8,   49,     50,  6,   61,  62,  9,   14,  41,  47,  80,
    64,  65,  84,  90,  91,  81,  68,  69,  93,  82,  83,  96,     97,  98,  99,  17,  18,  19,  45,  46,  73,
    75,  76,  77,  78,  79,  87,  95,  514, 85,  86,  516, 88,     517, 518, 519, 520, 522, 523, 524, 532, 534,
    535, 536, 537, 538, 539, 540, 541, 542, 543, 72,  544, 0xFFFF, 545, 546, 547, 548, 549, 550, 551, 552, 553,
    554, 555, 556, 557, 558, 559, 560, 561, 562, 563, 564, 565,    566, 567, 568, 569, 570,
};

} // namespace

Network::NetID netIdOfDeviceIndex(uint8_t index)
{
    if (index >= netIds.size())
        return Network::NetID::INVALID;
    return static_cast<Network::NetID>(netIds[index]);
}

} // namespace zarorv

/*
 * Packs a buffer's cycle filter and channel choice into single bytes.
 */
#include "zarorv/flexray/message_buffer.hpp"

namespace zarorv::FlexRay {

uint8_t cycleCode(uint8_t baseCycle, uint8_t cycleRepetition)
{
    switch (cycleRepetition) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
        // The two stay distinguishable only while the base cycle is below the repetition: 1 with 4
        // gives 5.
        return static_cast<uint8_t>(baseCycle | cycleRepetition);
    default:
        return baseCycle;
    }
}

uint8_t channelMask(bool channelA, bool channelB)
{
    return static_cast<uint8_t>((channelA ? 1 : 0) | (channelB ? 2 : 0));
}

} // namespace zarorv::FlexRay

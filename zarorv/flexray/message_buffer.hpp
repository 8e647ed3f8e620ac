#pragma once

#include <cstdint>

namespace zarorv::FlexRay {

// One E-Ray message buffer as the host lays it out.
struct MessageBuffer {
    bool isDynamic = false;
    bool isSync = false;
    bool isStartup = false;
    bool hasPayloadPreamble = false;
    // Only transmit buffers are written into the E-Ray and used for sending.
    bool isTransmit = false;
    // 0 until the configuration gives the buffer an id.
    uint16_t frameId = 0;
    bool channelA = false;
    bool channelB = false;
    uint8_t payloadLength = 0; // bytes
    uint8_t baseCycle = 0;
    uint8_t cycleRepetition = 0; // 1, 2, 4, 8, 16, 32 or 64
    bool isContinuous = false;   // else single-shot
    // Both set by the configuration: the data section's start in 32-bit words, and the buffer's number.
    uint16_t dataPointer = 0;
    uint16_t bufferIndex = 0;
};

// Base cycle and repetition in one byte, as the E-Ray filters cycles; the base cycle alone for a
// repetition that is no power of two up to 64.
uint8_t cycleCode(uint8_t baseCycle, uint8_t cycleRepetition);
// 1 channel A only, 2 channel B only, 3 both, 0 neither.
uint8_t channelMask(bool channelA, bool channelB);

} // namespace zarorv::FlexRay

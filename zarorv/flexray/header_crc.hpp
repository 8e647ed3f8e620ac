#pragma once

#include <cstdint>

namespace zarorv::FlexRay {

inline constexpr uint16_t headerCrcInit = 0x01A;

// Shifts the low `count` bits of `bits` into the 11-bit header CRC, most significant first.
uint16_t headerCrcUpdate(uint16_t crc, uint32_t bits, int count);
// The FlexRay header CRC over both indicators, the frame id and the payload length in 2-byte words.
uint16_t headerCrc(bool isSync, bool isStartup, uint16_t frameId, uint8_t payloadWords);

} // namespace zarorv::FlexRay

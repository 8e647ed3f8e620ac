/*
 * Feeds the header fields bit by bit through an 11-bit shift register, each call continuing from
 * the CRC the last one returned.
 */
#include "zarorv/flexray/header_crc.hpp"

namespace zarorv::FlexRay {
namespace {

constexpr uint16_t polynomial = 0x385;
constexpr uint16_t crcMask = 0x7FF;
constexpr int topBit = 10;

} // namespace

uint16_t headerCrcUpdate(uint16_t crc, uint32_t bits, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        // Feedback compares the incoming bit with the bit about to be shifted out, so it must be
        // taken before the shift: from 0x01A, a 1 gives 0x034 ^ 0x385 = 0x3B1.
        const bool feedback = (((bits >> i) & 1) != 0) != (((crc >> topBit) & 1) != 0);
        crc = static_cast<uint16_t>((crc << 1) & crcMask);
        if (feedback)
            crc ^= polynomial;
    }
    return crc;
}

uint16_t headerCrc(bool isSync, bool isStartup, uint16_t frameId, uint8_t payloadWords)
{
    uint16_t crc = headerCrcUpdate(headerCrcInit, isSync ? 1 : 0, 1);
    crc = headerCrcUpdate(crc, isStartup ? 1 : 0, 1);
    crc = headerCrcUpdate(crc, frameId, 11);
    return headerCrcUpdate(crc, payloadWords, 7);
}

} // namespace zarorv::FlexRay

/*
 * Turns one bus record into a FlexRay symbol or frame. `readFlexRay` fills what both kinds share,
 * then word 4 decides: 0xFFFF means a symbol, classified by its length, and another value is the
 * frame's TSS length. `readFrame` goes in steps, CRC states first, then header fields, then
 * payload, and stops early with a partly filled message when a step cannot be used.
 */
#include "zarorv/messages/flexray_codec.hpp"

#include "zarorv/messages/bus_record.hpp"

namespace zarorv {
namespace {

using namespace busrecord;

constexpr double tickSeconds = 1.25e-8; // timing values count 12.5 ns
constexpr uint16_t symbolMarker = 0xFFFF;
constexpr uint16_t collisionAvoidanceLongest = 264;
constexpr uint16_t otherLongest = 480;
constexpr unsigned fullHeaderBytes = 5;
constexpr int frameCrcSize = 4;

FlexRaySymbol symbolOfLength(uint16_t ticks)
{
    // The larger limit is tested first: above 480 ticks (6 us) is a wakeup, 265 to 480 is other,
    // and 264 (3.3 us) or fewer is collision avoidance.
    if (ticks > otherLongest)
        return FlexRaySymbol::Wakeup;
    if (ticks > collisionAvoidanceLongest)
        return FlexRaySymbol::Other;
    return FlexRaySymbol::CollisionAvoidance;
}

FlexRayCrcStatus crcStatus(bool received, bool failed)
{
    if (!received)
        return FlexRayCrcStatus::NoCrc;
    return failed ? FlexRayCrcStatus::Error : FlexRayCrcStatus::Ok;
}

// Words 0 to 2 hold the 40-bit frame header in its standard bit order.
void readHeader(FlexRayMessage& message, wire::Bytes record, uint16_t word3)
{
    const uint16_t word0 = word(record, 0);
    message.reservedBit = bit(word0, 15);
    message.payloadPreamble = bit(word0, 14);
    // The bus bit is 0 for a null frame, hence the inversion.
    message.nullFrame = !bit(word0, 13);
    message.syncFrame = bit(word0, 12);
    message.startupFrame = bit(word0, 11);
    message.slotId = word0 & 0x7FF;
    message.cycle = record[4] & 0x3F;
    message.dynamicFrame = bit(word3, 9);
}

bool readFrame(FlexRayMessage& message, wire::Bytes record, uint16_t word3)
{
    if (record.size() < dataOffset)
        return false;
    message.tssLength = word(record, 4) * tickSeconds;
    const uint16_t word1 = word(record, 1);
    const unsigned headerBytes = word3 & 0x1FF;
    const int payloadBytes = ((word1 >> 1) & 0x7F) * 2;
    // Signed, because a length under 4 makes this negative. With length 12 and a header count of 4
    // two-byte words, both sides are 8, so the CRC counts as received and the payload is copied.
    const int crcCovered = int{dataLength(record)} - frameCrcSize;
    const bool headerReceived = headerBytes >= fullHeaderBytes;
    message.headerCrcStatus = crcStatus(headerReceived, bit(word3, 11));
    message.frameCrcStatus = crcStatus(payloadBytes >= crcCovered, bit(word3, 12));
    if (!headerReceived)
        return true;
    // The 11-bit CRC spans two words: a low bit of 1 in word 1 and 0x0040 in word 2 give 0x400 | 1
    // = 0x401.
    message.headerCrc = static_cast<uint16_t>(((word1 & 1) << 10) | (word(record, 2) >> 6));
    // After a header CRC error the header fields keep their defaults, but the message is still
    // delivered.
    if (message.headerCrcStatus == FlexRayCrcStatus::Error)
        return true;
    readHeader(message, record, word3);
    if (payloadBytes != crcCovered)
        return true;
    if (!wire::holds(record, dataOffset, static_cast<size_t>(payloadBytes)))
        return false;
    const auto payload = record.subspan(dataOffset, static_cast<size_t>(payloadBytes));
    message.data.assign(payload.begin(), payload.end());
    return true;
}

} // namespace

std::shared_ptr<RawMessage> readFlexRay(wire::Bytes record)
{
    if (record.size() < headerSize || !timestampFlag63(record))
        return nullptr;
    auto message = std::make_shared<FlexRayMessage>();
    const uint16_t word3 = word(record, 3);
    message->timestamp = timestampWord(record) & timestampMask60;
    message->frameLength = word(record, 5) * tickSeconds;
    message->channel = static_cast<FlexRayChannel>(bit(word3, 10) + 1);
    if (word(record, 4) == symbolMarker) {
        message->symbol = symbolOfLength(word(record, 5));
        return message;
    }
    if (!readFrame(*message, record, word3))
        return nullptr;
    return message;
}

} // namespace zarorv

/*
 * Converts LIN frames between the device's bus record and the body of a network long packet.
 * Reading runs in a fixed order: identifier and parity, data bytes, checksum check, flags, and
 * last the frame kind, which depends on the flags gathered before it. Writing computes the
 * protected identifier and the checksum afresh from the identifier, data and checksum model, so
 * the copies stored in the message are not consulted. Both directions share the same parity and
 * checksum functions.
 */
#include "zarorv/messages/lin_codec.hpp"

#include "zarorv/messages/bus_record.hpp"

#include <algorithm>

namespace zarorv {
namespace {

using namespace busrecord;

constexpr size_t checksumInByte2From = 8; // data bytes from which the checksum travels in byte 2
constexpr size_t mismatchFlag = 10;
constexpr uint8_t maximumData = 8;
constexpr uint8_t headerCount = 3;
constexpr uint8_t headerFlag = 0x80;
constexpr uint8_t markFlag = 0x20;
constexpr uint8_t bodyPad = 0x41;

// Adds with end-around carry: a sum above 0xFF is reduced by 0xFF, so 0xF0 + 0x20 = 0x110 becomes
// 0x11.
uint8_t addCarry(unsigned sum, uint8_t byte)
{
    sum += byte;
    return static_cast<uint8_t>(sum > 0xFF ? sum - 0xFF : sum);
}

// Keeps the checksum model whose sum matches the received byte; neither flags a mismatch.
void checkReceivedChecksum(LINMessage& message, uint8_t received)
{
    // The model the record announces is tried first and so takes precedence over the other one.
    for (bool enhanced : {message.enhancedChecksum, !message.enhancedChecksum}) {
        const uint8_t computed = linChecksum(message.data, enhanced, message.protectedId);
        if (computed == received) {
            message.enhancedChecksum = enhanced;
            message.checksum = computed;
            return;
        }
    }
    message.enhancedChecksum = false;
    message.checksum = received;
    message.errorFlags[mismatchFlag] = true;
}

void readFlags(LINMessage& message, uint16_t word0, uint8_t byte3, uint16_t word2)
{
    const bool flags[] = {bit(word0, 0), bit(word0, 1), bit(byte3, 0), bit(byte3, 4),  bit(byte3, 5),
                          bit(byte3, 6), bit(byte3, 7), bit(word2, 9), bit(word2, 10), bit(word2, 11)};
    // Fills indexes 0 to 9 only; index 10 keeps the mismatch that checkReceivedChecksum may
    // already have stored.
    std::copy(std::begin(flags), std::end(flags), message.errorFlags.begin());
    message.statusBits = {bit(byte3, 1), bit(byte3, 2), bit(byte3, 3), bit(word2, 12),
                          bit(word2, 5), bit(word2, 6), bit(word2, 8), bit(word2, 13)};
}

LINFrameKind linFrameKindOf(const LINMessage& message, LINFrameKind kind)
{
    const auto& status = message.statusBits;
    if (status[1] || status[2])
        kind = LINFrameKind::HeaderAndData;
    else if (status[7])
        kind = LINFrameKind::MarkOnly;
    const auto& errors = message.errorFlags;
    // Tested last so that a single raised flag, the checksum mismatch included, overrides the kind
    // the status bits gave.
    if (std::find(errors.begin(), errors.end(), true) != errors.end())
        kind = LINFrameKind::Error;
    return kind;
}

uint8_t countByte(const LINMessage& message)
{
    // Data counts up to 8 and brings one more for the checksum: 2 data bytes give 2 + 3 + 1 = 6,
    // or 0x86 with the header flag.
    uint8_t count = static_cast<uint8_t>(std::min<size_t>(message.data.size(), maximumData) + headerCount);
    if (count > headerCount)
        ++count;
    switch (message.frameKind) {
    case LINFrameKind::HeaderAndData:
    case LINFrameKind::HeaderOnly:
        return count | headerFlag;
    case LINFrameKind::MarkOnly:
        return count | markFlag;
    default:
        return count;
    }
}

bool carriesData(LINFrameKind kind)
{
    return kind == LINFrameKind::HeaderAndData || kind == LINFrameKind::DataOnly;
}

} // namespace

uint8_t linProtectedId(uint8_t id)
{
    const auto idBit = [id](unsigned index) { return bit(id, index); };
    // Identifier 0x01 has only bit 0 set, so parity0 is 1, and parity1, being inverted, is 1 too:
    // the result is 0xC1.
    const bool parity0 = idBit(0) ^ idBit(1) ^ idBit(2) ^ idBit(4);
    const bool parity1 = !(idBit(1) ^ idBit(3) ^ idBit(4) ^ idBit(5));
    return static_cast<uint8_t>((id & 0x3F) | (parity0 << 6) | (parity1 << 7));
}

uint8_t linChecksum(std::span<const uint8_t> data, bool enhanced, uint8_t protectedId)
{
    uint8_t sum = 0;
    for (uint8_t byte : data)
        sum = addCarry(sum, byte);
    if (enhanced)
        sum = addCarry(sum, protectedId);
    return static_cast<uint8_t>(~sum);
}

void computeLinChecksum(LINMessage& message)
{
    message.checksum = linChecksum(message.data, message.enhancedChecksum, message.protectedId);
}

std::shared_ptr<RawMessage> readLIN(wire::Bytes record)
{
    if (record.size() < headerSize)
        return nullptr;
    const uint16_t word0 = word(record, 0);
    const uint16_t word2 = word(record, 2);
    const size_t count = word2 & 0xF; // data bytes and the checksum byte

    auto message = std::make_shared<LINMessage>();
    message->id = (word0 >> 2) & 0x3F;
    message->protectedId = linProtectedId(message->id);
    message->enhancedChecksum = bit(record[3], 1);
    // A count below 2 leaves no data, which makes the frame an error unless the status bits name
    // another kind.
    const auto initialKind = count < 2 ? LINFrameKind::Error : LINFrameKind::Unset;
    // For a count of 0, count - 1 would wrap around to a huge length.
    if (count > 0) {
        const auto data = record.subspan(inlineDataOffset, count - 1);
        message->data.assign(data.begin(), data.end());
    }
    if (!message->data.empty()) {
        const size_t size = message->data.size();
        // From 8 data bytes on the checksum sits in byte 2; with shorter data it directly follows
        // the last data byte.
        checkReceivedChecksum(*message, size >= checksumInByte2From ? record[2] : record[inlineDataOffset + size]);
    }
    readFlags(*message, word0, record[3], word2);
    message->frameKind = linFrameKindOf(*message, initialKind);
    message->timestamp = timestampWord(record);
    return message;
}

bool writeLIN(const LINMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    if (message.frameKind == LINFrameKind::Unset) {
        report(APIEvent::Type::RequiredParameterNull, APIEvent::Severity::Error);
        return false;
    }
    const size_t start = out.size();
    const uint8_t protectedId = linProtectedId(message.id);
    out.push_back(0);
    out.push_back(countByte(message));
    appendBigEndian(out, message.description);
    out.push_back(protectedId);
    if (carriesData(message.frameKind)) {
        out.insert(out.end(), message.data.begin(), message.data.end());
        out.push_back(linChecksum(message.data, message.enhancedChecksum, protectedId));
    }
    // Measured from `start`, as `out` may already hold other bytes. A header alone takes 5 bytes
    // and is padded to 6.
    if ((out.size() - start) % 2 != 0)
        out.push_back(bodyPad);
    return true;
}

} // namespace zarorv

/*
 * Converts CAN and CAN FD frames between the device's receive record and the body of a transmit
 * packet. Reading splits off error reports first, then unpacks the identifier, turns the length
 * code into a byte count and gathers the data from two places in the record. Writing settles the
 * length code and makes its checks before it appends the first byte, so a refused frame leaves the
 * output as it was. Both directions rely on one table of CAN FD sizes.
 */
#include "zarorv/messages/can_codec.hpp"

#include "zarorv/messages/bus_record.hpp"

#include <algorithm>
#include <array>

namespace zarorv {
namespace {

using namespace busrecord;
using EventType = APIEvent::Type;

// Position 0 belongs to code 9, so code 9 means 12 bytes and code 15 means 64. The sizes must stay
// in ascending order because dlcFor takes the first one that is large enough.
constexpr std::array<uint8_t, 7> fdBytes = {12, 16, 20, 24, 32, 48, 64};
constexpr uint8_t classicMaximum = 8;
constexpr uint8_t dlcMaximum = 15;
constexpr uint32_t standardIdLimit = 0x800;
constexpr uint32_t extendedIdLimit = 0x2000'0000;
constexpr uint8_t remoteFlag = 0x40;
constexpr uint8_t fdMarker = 0x0F;
constexpr uint8_t bitRateSwitchFlag = 0x80;
constexpr uint8_t extendedIdMarker = 0x08;

// Reads at fixed offsets without a check of its own; readCAN has already made sure of 24 bytes.
std::shared_ptr<CANErrorMessage> readErrorReport(wire::Bytes record)
{
    auto message = std::make_shared<CANErrorMessage>();
    message->errorValueA = record[8];
    message->errorValueB = record[7];
    message->errorStates = {bit(record[6], 5), bit(record[6], 3), bit(record[6], 0)};
    message->errorValueC = record[1];
    message->errorValueD = record[0];
    message->timestamp = timestampWord(record) & timestampMask60;
    return message;
}

void readIdentifier(CANMessage& message, uint16_t word0, uint16_t word1, uint16_t word2)
{
    const uint32_t standard = (word0 >> 2) & 0x7FF;
    message.extendedId = bit(word0, 0);
    // An extended identifier is joined from 11 + 12 + 6 bits: the standard part becomes bits 28 to
    // 18, the low 12 bits of word 1 become bits 17 to 6, and the top 6 bits of word 2 become bits
    // 5 to 0.
    message.arbitrationId =
        message.extendedId ? (standard << 18) | (uint32_t{word1 & 0xFFFu} << 6) | (word2 >> 10) : standard;
}

// The smallest code whose byte count holds `size` bytes.
std::optional<uint8_t> dlcFor(size_t size, bool fd)
{
    if (size <= classicMaximum)
        return static_cast<uint8_t>(size);
    if (!fd)
        return std::nullopt;
    const auto found = std::find_if(fdBytes.begin(), fdBytes.end(), [size](uint8_t bytes) { return size <= bytes; });
    if (found == fdBytes.end())
        return std::nullopt;
    // For 17 bytes the first fitting size is 20 at position 1, which gives code 8 + 1 + 1 = 10.
    return static_cast<uint8_t>(classicMaximum + 1 + (found - fdBytes.begin()));
}

// A nonzero wireDlc is kept if it is at most 15 and covers the data. With 5 data bytes, 8 is kept
// and the frame is padded, while 4 is refused.
std::optional<uint8_t> chooseDlc(const CANMessage& message)
{
    const auto needed = dlcFor(message.data.size(), message.canFd);
    if (!needed || message.wireDlc == 0)
        return needed;
    if (message.wireDlc > dlcMaximum || message.wireDlc < *needed)
        return std::nullopt;
    return message.wireDlc;
}

bool identifierFits(const CANMessage& message)
{
    return message.arbitrationId < (message.extendedId ? extendedIdLimit : standardIdLimit);
}

void appendIdentifier(std::vector<uint8_t>& out, const CANMessage& message)
{
    const uint32_t id = message.arbitrationId;
    if (!message.extendedId) {
        // The 11 bits are left-aligned across two bytes: 0x123 becomes 0x24 0x60.
        out.push_back(static_cast<uint8_t>(id >> 3));
        out.push_back(static_cast<uint8_t>(id << 5));
        return;
    }
    out.push_back(static_cast<uint8_t>(id >> 21));
    // Identifier bits 20 to 18 go above the marker bit and bits 17 and 16 below it.
    out.push_back(static_cast<uint8_t>(((id >> 13) & 0xE0) | extendedIdMarker | ((id >> 16) & 0x03)));
    out.push_back(static_cast<uint8_t>(id >> 8));
    out.push_back(static_cast<uint8_t>(id));
}

// The first eight bytes are inline; a CAN FD frame's further bytes follow the header from byte 28.
bool readData(CANMessage& message, wire::Bytes record, size_t count)
{
    const auto inlineData = record.subspan(inlineDataOffset, std::min(count, inlineDataSize));
    message.data.reserve(count);
    message.data.assign(inlineData.begin(), inlineData.end());
    if (count <= inlineDataSize)
        return true;
    // A 12-byte frame has 8 bytes inline and 4 from offset 28, so its record must reach byte 32.
    if (!wire::holds(record, dataOffset, count - inlineDataSize))
        return false;
    const auto further = record.subspan(dataOffset, count - inlineDataSize);
    message.data.insert(message.data.end(), further.begin(), further.end());
    return true;
}

} // namespace

std::optional<uint8_t> canDlcBytes(uint8_t dlc, bool fd)
{
    if (dlc <= classicMaximum)
        return dlc;
    if (!fd || dlc > dlcMaximum)
        return std::nullopt;
    // The checks above leave codes 9 to 15, which map to positions 0 to 6.
    return fdBytes[dlc - classicMaximum - 1];
}

std::shared_ptr<RawMessage> readCAN(wire::Bytes record)
{
    if (record.size() < headerSize)
        return nullptr;
    const uint16_t word0 = word(record, 0);
    const uint16_t word1 = word(record, 1);
    const uint16_t word2 = word(record, 2);
    // An error report gives these words other meanings, so it has to be split off before the
    // identifier is decoded.
    if (bit(word2, 8))
        return readErrorReport(record);

    auto message = std::make_shared<CANMessage>();
    readIdentifier(*message, word0, word1, word2);
    message->timestamp = timestampWord(record) & timestampMask60;
    message->wireDlc = word2 & 0xF;
    // Both marks are needed for CAN FD. The 60-bit mask above keeps the one in the timestamp word
    // out of the time.
    message->canFd = bit(word0, 13) && timestampFlag63(record);
    size_t count = std::min(message->wireDlc, classicMaximum);
    if (message->canFd) {
        message->bitRateSwitch = bit(word0, 14);
        message->errorStateIndicator = bit(word0, 15);
        // wireDlc was masked to four bits, so with CAN FD there is a size for every value and the
        // result can be dereferenced.
        count = *canDlcBytes(message->wireDlc, true);
    }
    // Extended frames show a remote request in word 2 bit 9, standard ones in word 0 bit 1 with
    // bit 0 clear.
    message->remote = (bit(word2, 9) && bit(word0, 0)) || (word0 & 3) == 2;
    if (message->remote) {
        // Nothing is read from the record for a remote frame; the zeros give data the length that
        // its code states.
        message->data.assign(count, 0);
    } else if (!readData(*message, record, count)) {
        return nullptr;
    }
    message->transmitted = bit(word1, 12);
    message->errorBits = {bit(word1, 13), bit(word1, 14), bit(word1, 15)};
    message->error = message->errorBits[0] || message->errorBits[1] || message->errorBits[2];
    message->description = description(record);
    return message;
}

bool writeCAN(const CANMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    if (message.canFd && message.remote)
        return refuseWith(report, EventType::RTRNotSupported);
    const auto dlc = chooseDlc(message);
    if (!dlc)
        return refuseWith(report, EventType::MessageTooLong);
    if (!identifierFits(message))
        return refuseWith(report, EventType::MessageFormattingError);
    // A classic code above 8 still carries 8 bytes.
    const size_t padded = canDlcBytes(*dlc, message.canFd).value_or(classicMaximum);

    const size_t start = out.size();
    // The upper four bits stay clear here because the length is merged into them at the end.
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(message.network.getNetID()) & 0xF));
    appendBigEndian(out, message.description);
    appendIdentifier(out, message);
    if (message.canFd) {
        out.push_back(fdMarker);
        out.push_back(static_cast<uint8_t>(*dlc | (message.bitRateSwitch ? bitRateSwitchFlag : 0)));
    } else {
        out.push_back(static_cast<uint8_t>(*dlc | (message.remote ? remoteFlag : 0)));
    }
    out.insert(out.end(), message.data.begin(), message.data.end());
    // Cannot wrap below zero: chooseDlc returns no code whose size is smaller than the data.
    out.insert(out.end(), padded - message.data.size(), 0);
    // The upper bits take the body length modulo 16, counted from start because out may already
    // hold other bytes. A standard classic frame with 8 data bytes has 1 + 2 + 2 + 1 + 8 = 14
    // bytes, so they become 0xE.
    out[start] |= static_cast<uint8_t>(((out.size() - start) & 0xF) << 4);
    return true;
}

} // namespace zarorv

/*
 * Splits a byte queue into records with a small state machine. The record byte picks the path:
 * straight to the payload, to a length field, or past an address to the length field. Until a
 * record is complete its bytes stay in the queue and only the parse state advances, so the caller
 * must pass the same queue again with its front untouched. Completing a record removes it whole
 * and returns to the initial state.
 */
#include "zarorv/link/channel_record_parser.hpp"

#include <algorithm>
#include <iterator>

namespace zarorv {
namespace {

enum class RecordKind { Unknown, Plain, Addressed, FixedPair };

constexpr size_t addressLength = 4;
constexpr uint16_t fixedPairLength = 2;

RecordKind recordKindOf(uint8_t recordByte)
{
    switch (recordByte) {
    case 0x50:
    case 0x51:
    case 0x60:
    case 0x61:
        return RecordKind::Addressed;
    case 0x11:
        return RecordKind::FixedPair;
    case 0x10:
    case 0x20:
    case 0x21:
    case 0x30:
    case 0x31:
    case 0x40:
    case 0x41:
    case 0x52:
    case 0x62:
    case 0x70:
    case 0x71:
    case 0x80:
    case 0x81:
        return RecordKind::Plain;
    default:
        return RecordKind::Unknown;
    }
}

} // namespace

std::optional<uint64_t> ChannelRecordParser::channelOf(uint8_t recordByte)
{
    switch (recordByte) {
    case 0x21:
        return 0;
    case 0x31:
        return 1;
    case 0x41:
        return 2;
    default:
        return std::nullopt;
    }
}

void ChannelRecordParser::reset()
{
    // The queue is left alone, so a partly parsed record still in it is parsed again from its
    // record byte.
    state = State::RecordByte;
    recordLength = 0;
    recordByte = 0;
    headerLength = 0;
}

std::optional<ChannelRecordParser::Item> ChannelRecordParser::next(std::deque<uint8_t>& queue)
{
    for (;;) {
        switch (state) {
        case State::RecordByte:
            if (queue.empty())
                return std::nullopt;
            if (!startRecord(queue)) {
                // The state stays at RecordByte, so the next call tries the byte after this one.
                Item skipped{true, queue.front(), {}};
                queue.pop_front();
                return skipped;
            }
            break;
        case State::Address:
            // No bytes need to have arrived yet: the size check in readLength covers the address
            // too, putting the length at offsets 5 and 6.
            headerLength += addressLength;
            state = State::Length;
            break;
        case State::Length:
            if (!readLength(queue))
                return std::nullopt;
            break;
        case State::Payload:
            if (queue.size() < headerLength + recordLength)
                return std::nullopt;
            return takePayload(queue);
        }
    }
}

bool ChannelRecordParser::startRecord(std::deque<uint8_t>& queue)
{
    const RecordKind kind = recordKindOf(queue.front());
    if (kind == RecordKind::Unknown)
        return false;
    recordByte = queue.front();
    headerLength = 1;
    recordLength = 0;
    if (kind == RecordKind::Addressed) {
        state = State::Address;
    } else if (kind == RecordKind::FixedPair) {
        // This kind carries no length field, so the whole record is three bytes.
        recordLength = fixedPairLength;
        state = State::Payload;
    } else {
        state = State::Length;
    }
    return true;
}

bool ChannelRecordParser::readLength(const std::deque<uint8_t>& queue)
{
    if (queue.size() < headerLength + 2)
        return false;
    // Low byte first: 0x34 0x12 gives 0x1234. A length of zero yields an item with an empty
    // payload.
    recordLength = static_cast<uint16_t>(queue[headerLength] | (queue[headerLength + 1] << 8));
    headerLength += 2;
    state = State::Payload;
    return true;
}

ChannelRecordParser::Item ChannelRecordParser::takePayload(std::deque<uint8_t>& queue)
{
    // Drops the record byte, address and length together, so the payload's end can be counted from
    // the new front.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(headerLength));
    const auto end = queue.begin() + recordLength;
    Item item{false, recordByte, std::vector<uint8_t>(queue.begin(), end)};
    queue.erase(queue.begin(), end);
    state = State::RecordByte;
    return item;
}

} // namespace zarorv

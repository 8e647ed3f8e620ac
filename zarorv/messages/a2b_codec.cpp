/*
 * Unpacks an A2B receive record into a frame object and packs a frame object into a transmit body,
 * which has a shorter header of its own.
 */
#include "zarorv/messages/a2b_codec.hpp"

#include "zarorv/messages/bus_record.hpp"

namespace zarorv {

using namespace busrecord;

std::shared_ptr<RawMessage> readA2B(wire::Bytes record)
{
    // A record of exactly 28 bytes is refused as well, so a returned message has at least one data
    // byte.
    if (record.size() <= dataOffset)
        return nullptr;
    auto message = std::make_shared<A2BMessage>();
    message->headerByte = record[0];
    message->statusBits = {bit(record[1], 0), bit(record[2], 0), bit(record[2], 1), bit(record[2], 2),
                           bit(record[2], 3)};
    // Word 2 is bytes 4 and 5, since word() counts in 16-bit steps.
    message->headerWord = word(record, 2);
    message->timestamp = timestampWord(record) & timestampMask60;
    const auto data = record.subspan(dataOffset);
    message->data.assign(data.begin(), data.end());
    return message;
}

bool writeA2B(const A2BMessage& message, std::vector<uint8_t>& out, const ReportFunction&)
{
    out.push_back(0);
    out.push_back(0);
    wire::appendU16(out, static_cast<uint16_t>(message.data.size()));
    appendBigEndian(out, message.description);
    out.insert(out.end(), message.data.begin(), message.data.end());
    return true;
}

} // namespace zarorv

/*
 * Converts Ethernet frames between the device's receive record and the transmit body. When
 * reading, the record's data length includes the frame check sequence if one is announced, so it
 * is cut from the data and stored apart. When writing, a short frame is padded unless the message
 * forbids it, and the length field, flags and frame kind are derived from that choice and from
 * which optional parts are present.
 */
#include "zarorv/messages/ethernet_codec.hpp"

#include "zarorv/messages/bus_record.hpp"

namespace zarorv {
namespace {

using namespace busrecord;

constexpr size_t fcsSize = 4;
constexpr size_t minimumFrame = 60;
constexpr uint16_t descriptionLimit = 0x8000;
constexpr uint16_t extraTagMarker = 0x8000;
constexpr uint8_t frameKind = 0x0E;
constexpr uint8_t frameKindWithTag = 0x0F;
constexpr uint8_t paddingFlag = 0x01;
constexpr uint8_t fcsFlag = 0x04;
constexpr uint8_t extraTagFlag = 0x08;

void readEthernetStatus(EthernetMessage& message, wire::Bytes record, uint16_t word0, uint16_t word1)
{
    message.errorBit = bit(word0, 1);
    message.error = message.errorBit;
    // The record's bit says that padding is present, the field that it is absent, hence the
    // inversion.
    message.noPadding = !bit(word0, 2);
    message.statusBits = {bit(word0, 13), bit(word1, 13), bit(word0, 12)};
    // The tag is six bits wide, bits 4 to 9 of word 0, and stays unset without its marker bit.
    if (bit(word0, 3))
        message.extraTag = static_cast<uint8_t>((word0 >> 4) & 0x3F);
    if (bit(word0, 15)) {
        message.extendedStatus = EthernetMessage::ExtendedStatus{bit(word1, 14),    bit(word1, 15), bit(record[4], 0),
                                                                 bit(record[4], 1), record[7],      record[6]};
    }
}

} // namespace

std::shared_ptr<RawMessage> readEthernet(wire::Bytes record)
{
    if (record.size() < dataOffset)
        return nullptr;
    const uint16_t word0 = word(record, 0);
    const uint16_t word1 = word(record, 1);
    const size_t length = dataLength(record);
    const size_t fcs = bit(word0, 0) ? fcsSize : 0;
    // A length below 4 with an FCS announced would wrap the subtraction further down.
    if (length < fcs || !wire::holds(record, dataOffset, length))
        return nullptr;

    auto message = std::make_shared<EthernetMessage>();
    message->transmitted = bit(word1, 12);
    if (message->transmitted)
        message->description = description(record);
    readEthernetStatus(*message, record, word0, word1);
    message->timestamp = timestampWord(record) & timestampMask60;
    // With an FCS, a length of 64 gives 60 data bytes.
    const auto data = record.subspan(dataOffset, length - fcs);
    message->data.assign(data.begin(), data.end());
    if (fcs != 0)
        message->fcs = wire::loadU32(data.data() + data.size());
    return message;
}

bool writeEthernet(const EthernetMessage& message, std::vector<uint8_t>& out, const ReportFunction&)
{
    const size_t size = message.data.size();
    // The top bit of the description is needed for the tag marker, so the value itself must stay
    // below it.
    if (size == 0 || message.description >= descriptionLimit)
        return false;
    const bool padding = !message.noPadding;
    // A 42-byte frame grows to 60, and the length field below becomes 64 if an FCS follows. The
    // optional tag byte is not counted in it.
    const size_t frameLength = padding && size < minimumFrame ? minimumFrame : size;
    const bool tagged = message.extraTag.has_value();

    wire::appendU16(out, static_cast<uint16_t>(frameLength + (message.fcs ? fcsSize : 0)));
    appendBigEndian(out, static_cast<uint16_t>(message.description | (tagged ? extraTagMarker : 0)));
    out.push_back(0);
    out.push_back(tagged ? frameKindWithTag : frameKind);
    wire::appendU16(out, static_cast<uint16_t>(message.network.getNetID()));
    out.push_back(
        static_cast<uint8_t>((padding ? paddingFlag : 0) | (message.fcs ? fcsFlag : 0) | (tagged ? extraTagFlag : 0)));
    if (tagged)
        out.push_back(*message.extraTag);
    out.insert(out.end(), message.data.begin(), message.data.end());
    // The padding goes between data and FCS, so that the FCS ends the frame.
    out.insert(out.end(), frameLength - size, 0);
    if (message.fcs)
        wire::appendU32(out, *message.fcs);
    return true;
}

} // namespace zarorv

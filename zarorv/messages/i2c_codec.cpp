/*
 * Converts I2C transfers between device records and message objects. `readI2C` validates the
 * lengths first, then splits the data area into control bytes followed by data bytes. `writeI2C`
 * puts both counts ahead of the same two blocks and makes its checks before appending, so a
 * refused message leaves `out` unchanged.
 */
#include "zarorv/messages/i2c_codec.hpp"

#include "zarorv/messages/bus_record.hpp"
#include "zarorv/messages/device_network_index.hpp"

namespace zarorv {
namespace {

using namespace busrecord;

constexpr size_t i2cDataMaximum = 1024;
constexpr uint8_t tenBitFlag = 0x04;
constexpr uint8_t readFlag = 0x10;

} // namespace

std::shared_ptr<RawMessage> readI2C(wire::Bytes record)
{
    if (record.size() < dataOffset)
        return nullptr;
    const size_t length = dataLength(record);
    const uint16_t word0 = word(record, 0);
    const uint16_t word2 = word(record, 2);
    const size_t control = (word(record, 1) >> 1) & 0x7FF;
    // Testing `control > length` first keeps the unsigned subtraction from wrapping. Length 12
    // with 2 control bytes means 10 data bytes and a record of exactly 28 + 12 = 40 bytes.
    if (length == 0 || control > length || length - control > i2cDataMaximum || record.size() != dataOffset + length)
        return nullptr;

    auto message = std::make_shared<I2CMessage>();
    message->network = Network(netIdOfDeviceIndex(record[deviceIndexOffset]), true);
    message->address = word0 & 0x3FF;
    message->tenBitAddress = bit(word0, 10);
    message->auxFlag = bit(word0, 11);
    message->direction = bit(word0, 12);
    message->statusBits = {bit(record[2], 0), bit(word2, 4), bit(word2, 3),
                           bit(word2, 2),     bit(word2, 1), bit(word2, 0)};
    message->tag = description(record);
    message->timestamp = timestampWord(record) & timestampMask63;
    const auto controlBytes = record.subspan(dataOffset, control);
    const auto dataBytes = record.subspan(dataOffset + control);
    message->controlBytes.assign(controlBytes.begin(), controlBytes.end());
    message->dataBytes.assign(dataBytes.begin(), dataBytes.end());
    return message;
}

bool writeI2C(const I2CMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    if (message.dataBytes.size() > i2cDataMaximum)
        return refuseWith(report, APIEvent::Type::I2CMessageTooLong);
    if (message.controlBytes.empty() && message.dataBytes.empty())
        return refuseWith(report, APIEvent::Type::RequiredParameterNull);
    wire::appendU16(out, static_cast<uint16_t>(message.controlBytes.size()));
    wire::appendU16(out, static_cast<uint16_t>(message.dataBytes.size()));
    appendBigEndian(out, message.tag);
    // This byte holds only the low 8 address bits; a ten-bit address puts its top two in the
    // flags. Address 0x2A5 gives 0xA5 here and flags 0x02 | 0x04 = 0x06, or 0x16 when the
    // direction is 1.
    out.push_back(static_cast<uint8_t>(message.address));
    uint8_t flags = message.tenBitAddress ? static_cast<uint8_t>(((message.address >> 8) & 3) | tenBitFlag) : 0;
    if (message.direction == 1)
        flags |= readFlag;
    out.push_back(flags);
    out.insert(out.end(), message.controlBytes.begin(), message.controlBytes.end());
    out.insert(out.end(), message.dataBytes.begin(), message.dataBytes.end());
    return true;
}

} // namespace zarorv

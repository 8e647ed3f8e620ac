/*
 * Turns a received bus record into an SPIMessage, and an SPIMessage into the packet that sends it.
 * The two layouts differ: a record gets its word count from its size, while the packet carries
 * several nested lengths, all computed from the number of words before the first byte is written.
 */
#include "zarorv/messages/spi_codec.hpp"

#include "zarorv/messages/bus_record.hpp"
#include "zarorv/messages/packet_forms.hpp"

namespace zarorv {
namespace {

using namespace busrecord;

constexpr size_t spiHeaderSize = 5;
constexpr size_t spiWordsOffset = dataOffset + spiHeaderSize;
constexpr size_t wordSize = 4;
constexpr uint16_t spiTransferCommand = 0x28;
constexpr size_t commandHeaderSize = 10; // counted by the length field besides the body
constexpr size_t bodyBeyondWords = 36;
constexpr size_t zeroFill = 14;
constexpr uint64_t recordFlag = uint64_t{1} << 63;

} // namespace

std::shared_ptr<RawMessage> readSPI(wire::Bytes record)
{
    // The SPI header ends at byte 33, so a 41-byte record holds two words and one of 42 bytes is
    // refused.
    if (record.size() < spiWordsOffset || (record.size() - spiWordsOffset) % wordSize != 0)
        return nullptr;
    auto message = std::make_shared<SPIMessage>();
    message->headerA = record[dataOffset];
    message->headerB = wire::loadU16(record.data() + dataOffset + 1);
    message->headerC = record[dataOffset + 3];
    message->tag = description(record);
    message->timestamp = timestampWord(record) & timestampMask60;
    message->words.reserve((record.size() - spiWordsOffset) / wordSize);
    for (size_t offset = spiWordsOffset; offset < record.size(); offset += wordSize)
        message->words.push_back(wire::loadU32(record.data() + offset));
    return message;
}

bool writeSPI(const SPIMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    // The body runs from the zero field behind its own length to the closing zero byte. Two words
    // give a body of 44, a packet length of 54 and an spiLength of 13.
    const size_t bodyLength = wordSize * message.words.size() + bodyBeyondWords;
    // Tested before anything is appended, so a refused message leaves out unchanged. It also keeps
    // the 16-bit casts of the lengths below from cutting off high bits.
    if (bodyLength + commandHeaderSize > UINT16_MAX) {
        report(APIEvent::Type::MessageTooLong, APIEvent::Severity::Error);
        return false;
    }
    const auto spiLength = static_cast<uint16_t>(wordSize * message.words.size() + spiHeaderSize);
    out.push_back(commandLongForm);
    wire::appendU16(out, static_cast<uint16_t>(bodyLength + commandHeaderSize));
    out.push_back(extendedCommandByte);
    wire::appendU16(out, spiTransferCommand);
    wire::appendU16(out, static_cast<uint16_t>(bodyLength));
    wire::appendU16(out, 0);
    wire::appendU16(out, spiLength);
    out.insert(out.end(), zeroFill, 0);
    wire::appendU64(out, recordFlag);
    wire::appendU16(out, static_cast<uint16_t>(message.network.getNetID()));
    wire::appendU16(out, spiLength);
    out.push_back(message.headerA);
    wire::appendU16(out, message.headerB);
    out.push_back(message.headerC);
    out.push_back(static_cast<uint8_t>(message.words.size()));
    for (uint32_t value : message.words)
        wire::appendU32(out, value);
    out.push_back(0);
    return true;
}

} // namespace zarorv

/*
 * Builds request bodies for a FlexRay controller and decodes two kinds of reply. The three
 * builders gather only their arguments and leave controller, length and opcode to `request`, which
 * keeps the framing in one place. `read` checks controller, opcode and size before it makes a
 * message, stores what follows the first two bytes as 32-bit words, and for a status reply also
 * picks separate fields out of those same bytes.
 */
#include "zarorv/messages/flexray_control_message.hpp"

#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr uint8_t readRegisterOpcode = 1;
constexpr uint8_t writeRegisterOpcode = 2;
constexpr uint8_t writeMessageBufferOpcode = 3;
constexpr uint8_t statusOpcode = 4;
constexpr uint8_t controllerCount = 2;
constexpr size_t controlWordsOffset = 2;
constexpr size_t statusWords = 8;

std::vector<uint8_t> request(uint8_t controller, uint8_t opcode, const std::vector<uint8_t>& arguments)
{
    std::vector<uint8_t> body{controller};
    // The length counts the opcode too: a register read has 2 index bytes and 1 count byte, so 3 +
    // 1 = 4 is written.
    wire::appendU16(body, static_cast<uint16_t>(arguments.size() + 1));
    body.push_back(opcode);
    body.insert(body.end(), arguments.begin(), arguments.end());
    return body;
}

// The register's word index, as the controller counts.
void appendRegister(std::vector<uint8_t>& arguments, uint32_t address)
{
    // Address 0x80 becomes index 0x20. The low two address bits are dropped and the index keeps 16
    // bits, so addresses must be below 0x40000 to stay distinct.
    wire::appendU16(arguments, static_cast<uint16_t>(address >> 2));
}

// Needs 8 words after the first two bytes, which `read` checks before calling; the last load takes
// bytes 28 to 31 of that area.
void readControlStatus(FlexRayControlMessage& message, wire::Bytes payload)
{
    const uint8_t* words = &payload[controlWordsOffset];
    message.statusByte = words[0] & 0x3F;
    message.status16a = wire::loadU16(words + 16);
    message.status16b = wire::loadU16(words + 18);
    message.status32a = wire::loadU32(words + 24);
    message.status32b = wire::loadU32(words + 28);
}

} // namespace

std::vector<uint8_t> FlexRayControlMessage::buildReadRegister(uint8_t controller, uint32_t address, uint8_t count)
{
    std::vector<uint8_t> arguments;
    appendRegister(arguments, address);
    arguments.push_back(count);
    return request(controller, readRegisterOpcode, arguments);
}

std::vector<uint8_t> FlexRayControlMessage::buildWriteRegister(uint8_t controller, uint32_t address, uint32_t value)
{
    std::vector<uint8_t> arguments;
    appendRegister(arguments, address);
    wire::appendU32(arguments, value);
    return request(controller, writeRegisterOpcode, arguments);
}

std::vector<uint8_t> FlexRayControlMessage::buildWriteMessageBuffer(uint8_t controller, uint8_t bufferIndex,
                                                                    const std::vector<uint8_t>& data, uint8_t length)
{
    const size_t size = length + (length & 3);
    std::vector<uint8_t> arguments{bufferIndex, static_cast<uint8_t>(size >> 2)};
    // Copies no more than `data` holds; the resize below fills the rest with zeros, its 2 covering
    // the two argument bytes in front.
    arguments.insert(arguments.end(), data.begin(), data.begin() + static_cast<ptrdiff_t>(std::min(size, data.size())));
    arguments.resize(2 + size);
    return request(controller, writeMessageBufferOpcode, arguments);
}

std::shared_ptr<FlexRayControlMessage> FlexRayControlMessage::read(wire::Bytes payload)
{
    if (payload.size() < controlWordsOffset || payload[0] >= controllerCount)
        return nullptr;
    const uint8_t opcode = payload[1];
    if (opcode != readRegisterOpcode && opcode != statusOpcode)
        return nullptr;
    // Rounds down, so 1 to 3 trailing bytes are ignored, and a register reply of just 2 bytes
    // decodes with no words.
    const size_t wordCount = (payload.size() - controlWordsOffset) / 4;
    if (opcode == statusOpcode && wordCount < statusWords)
        return nullptr;
    auto message = std::make_shared<FlexRayControlMessage>();
    message->controller = payload[0];
    message->opcode = opcode;
    for (size_t i = 0; i < wordCount; ++i)
        message->words.push_back(wire::loadU32(&payload[controlWordsOffset + 4 * i]));
    if (opcode == statusOpcode)
        readControlStatus(*message, payload);
    message->decoded = true;
    return message;
}

} // namespace zarorv

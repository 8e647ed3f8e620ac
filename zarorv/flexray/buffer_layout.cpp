/*
 * Decides which transmit buffers go into the E-Ray and in what order, and packs the header words
 * for them. layOutBuffers shares the buffer objects with the caller's list, so flags changed here
 * show there too; buffers that do not transmit are left out of the layout. The cap on the buffer
 * count is applied only afterwards, when written and staticWritten are asked.
 */
#include "zarorv/flexray/buffer_layout.hpp"

#include "zarorv/flexray/header_crc.hpp"
#include "zarorv/flexray/register_fields.hpp"

#include <algorithm>

namespace zarorv::FlexRay {
namespace {

std::shared_ptr<MessageBuffer> keySlotBuffer(const Configuration& c, uint16_t frameId, bool channelA, bool channelB)
{
    auto buffer = std::make_shared<MessageBuffer>();
    buffer->isTransmit = true;
    buffer->isStartup = c.keySlotUsedForStartup;
    buffer->isSync = c.keySlotUsedForSync;
    buffer->channelA = channelA;
    buffer->channelB = channelB;
    buffer->frameId = frameId;
    // The configuration counts 2-byte words and a buffer counts bytes: 16 words become 32 bytes.
    // Up to 127 words, or 254 bytes, fit the type.
    buffer->payloadLength = static_cast<uint8_t>(2 * c.payloadLengthStatic);
    buffer->cycleRepetition = 1;
    return buffer;
}

// A configured buffer taking a key slot's place.
void becomeKeySlot(MessageBuffer& buffer, const Configuration& c)
{
    // Only these three flags are overridden; channels, cycle and payload length stay as
    // configured.
    buffer.isDynamic = false;
    buffer.isStartup = c.keySlotUsedForStartup;
    buffer.isSync = c.keySlotUsedForSync;
}

// An odd byte count is rounded up, so 5 bytes give (5 + 1) / 2 = 3 words.
uint8_t payloadWords(const MessageBuffer& buffer)
{
    return static_cast<uint8_t>(((buffer.payloadLength + 1) / 2) & 0x7F);
}

} // namespace

// Dynamic buffers are the first to be dropped: of 100 static and 40 dynamic ones, 28 dynamic ones
// remain.
std::vector<std::shared_ptr<MessageBuffer>> BufferLayout::written() const
{
    std::vector<std::shared_ptr<MessageBuffer>> all(staticBuffers);
    all.insert(all.end(), dynamicBuffers.begin(), dynamicBuffers.end());
    if (all.size() > maxBuffers)
        all.resize(maxBuffers);
    return all;
}

size_t BufferLayout::staticWritten() const
{
    return std::min(staticBuffers.size(), maxBuffers);
}

BufferLayout layOutBuffers(const Configuration& c, std::vector<std::shared_ptr<MessageBuffer>>& messageBuffers)
{
    BufferLayout layout;
    std::vector<std::shared_ptr<MessageBuffer>> keySlots;
    // Use for startup alone makes no key slot buffer.
    if (c.keySlotUsedForSync || c.singleSlotEnabled) {
        // With multiplexing the first key slot buffer is limited to channel A, as the second one
        // carries channel B.
        keySlots.push_back(keySlotBuffer(c, c.keySlotId, true, c.connectedToChannelB && !c.syncFramePayloadMultiplex));
        if (c.syncFramePayloadMultiplex)
            keySlots.push_back(keySlotBuffer(c, c.secondKeySlotId, false, true));
    }
    // Starting from a copy keeps both lists' indices equal; the loop only appends behind the key
    // slots, so `place` stays valid.
    layout.staticBuffers = keySlots;
    std::vector<bool> replaced(keySlots.size(), false);
    for (const auto& buffer : messageBuffers) {
        if (!buffer->isTransmit)
            continue;
        const auto slot = std::find_if(keySlots.begin(), keySlots.end(),
                                       [&](const auto& key) { return key->frameId == buffer->frameId; });
        if (slot != keySlots.end()) {
            const auto place = static_cast<size_t>(slot - keySlots.begin());
            becomeKeySlot(*buffer, c);
            layout.staticBuffers[place] = buffer;
            replaced[place] = true;
        } else {
            (buffer->isDynamic ? layout.dynamicBuffers : layout.staticBuffers).push_back(buffer);
        }
    }
    // Appending waits until the loop over `messageBuffers` has ended, because push_back could
    // invalidate its iterators.
    for (size_t i = 0; i < keySlots.size(); ++i) {
        if (!replaced[i])
            messageBuffers.push_back(keySlots[i]);
    }
    return layout;
}

uint32_t headerWord1(const MessageBuffer& buffer)
{
    // Bit 28 is the inverse of isContinuous.
    return field(buffer.frameId, 0, 11) | field(cycleCode(buffer.baseCycle, buffer.cycleRepetition), 16, 7) |
           bit(buffer.channelA, 24) | bit(buffer.channelB, 25) | bit(buffer.isTransmit, 26) |
           bit(buffer.hasPayloadPreamble, 27) | bit(!buffer.isContinuous, 28);
}

uint32_t headerWord2(const MessageBuffer& buffer)
{
    // The header CRC covers the word count as well as the frame id, so both fields must use the
    // same rounded value.
    const uint8_t words = payloadWords(buffer);
    return field(headerCrc(buffer.isSync, buffer.isStartup, buffer.frameId, words), 0, 11) | field(words, 16, 7);
}

} // namespace zarorv::FlexRay

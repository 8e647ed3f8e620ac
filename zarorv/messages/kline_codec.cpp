/*
 * Joins K-line packets into one frame, keeping the state between calls in the caller's
 * `KLineAssembly`. The first packet carries three header bytes ahead of its data; later packets
 * carry data only. Bit 5 of byte 4 marks the last packet, whose flags and description `finish`
 * puts on the frame.
 */
#include "zarorv/messages/kline_codec.hpp"

#include "zarorv/messages/bus_record.hpp"

#include <algorithm>

namespace zarorv {
namespace {

using namespace busrecord;

constexpr size_t headerBytes = 3;
constexpr size_t firstDataOffset = inlineDataOffset + headerBytes;
constexpr size_t lastByteOffset = 4;
// Bytes a packet counts beyond its eight inline ones travel in header bytes, in this order.
constexpr size_t spareOffsets[] = {0, 2, 3, 5};

// `count` includes the first packet's header bytes, which `from` skips, so a first packet with
// count 5 adds 2 data bytes. A later one with count 10 adds 8 inline bytes, then bytes 0 and 2 of
// the record.
void appendPacketData(ISO9141Message& frame, wire::Bytes record, size_t from, size_t count)
{
    const auto inlineData = record.subspan(from, inlineDataOffset + std::min(count, inlineDataSize) - from);
    frame.data.insert(frame.data.end(), inlineData.begin(), inlineData.end());
    for (size_t i = 0; i + inlineDataSize < count && i < std::size(spareOffsets); ++i)
        frame.data.push_back(record[spareOffsets[i]]);
}

std::shared_ptr<RawMessage> finish(KLineAssembly& assembly, wire::Bytes record)
{
    // Moving the pointer out empties the assembly, so the next packet starts a new frame.
    auto frame = std::move(assembly.frame);
    const uint16_t word0 = word(record, 0);
    frame->transmitted = bit(word0, 12);
    frame->controlFlagA = bit(record[lastByteOffset], 6);
    frame->statusBits = {bit(record[1], 0), bit(word0, 9), bit(word0, 10), bit(word0, 11)};
    frame->description = description(record);
    return frame;
}

} // namespace

std::shared_ptr<RawMessage> readKLine(wire::Bytes record, KLineAssembly& assembly)
{
    if (record.size() < headerSize)
        return nullptr;
    if (!assembly.frame) {
        assembly.frame = std::make_shared<ISO9141Message>();
        assembly.packetCount = 0;
    }
    ++assembly.packetCount;
    auto& frame = *assembly.frame;
    const size_t count = word(record, 2) & 0xF;
    const bool first = assembly.packetCount == 1;
    // A first count under 3 would make the unsigned length in `appendPacketData` wrap.
    if (frame.data.size() + count > kLineAssemblyMaximum || (first && count < headerBytes)) {
        assembly.frame.reset();
        return nullptr;
    }
    // Each packet overwrites this, so the finished frame has the last packet's time.
    frame.timestamp = timestampWord(record) & timestampMask60;
    if (first)
        std::copy_n(record.begin() + inlineDataOffset, headerBytes, frame.header.begin());
    appendPacketData(frame, record, first ? firstDataOffset : inlineDataOffset, count);
    if (!bit(record[lastByteOffset], 5))
        return nullptr;
    return finish(assembly, record);
}

} // namespace zarorv

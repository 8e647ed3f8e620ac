/*
 * Converts between a RawEthernetFrame and its bytes on the wire. The 24-byte header mixes byte
 * orders: ethertype and marker are big-endian, payload size and sequence little-endian. toBytes
 * appends the fields in wire order and fromBytes reads them at fixed offsets, so the two must
 * change together.
 */
#include "zarorv/transports/raw_ethernet_frame.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr uint8_t firstFlag = 0x01;
constexpr uint8_t lastFlag = 0x02;
constexpr uint8_t halfFullFlag = 0x08;
constexpr uint8_t sentByHost = 1;

// Writes the highest of the wanted bytes first: 0xCAB1 with a count of 2 shifts by 8 for 0xCA,
// then by 0 for 0xB1.
void putBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putLittle16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The caller must have checked the length, as the offsets are not checked here.
uint32_t bigEndianAt(std::span<const uint8_t> bytes, size_t offset, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[offset + i];
    return value;
}

uint16_t little16At(std::span<const uint8_t> bytes, size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

} // namespace

std::vector<uint8_t> RawEthernetFrame::toBytes() const
{
    std::vector<uint8_t> out;
    out.reserve(headerSize + payload.size());
    out.insert(out.end(), destination.begin(), destination.end());
    out.insert(out.end(), source.begin(), source.end());
    putBigEndian(out, ethertype, 2);
    putBigEndian(out, marker, 4);
    // A nonzero payloadLength is written as it stands, even when the payload has another size.
    putLittle16(out, payloadLength != 0 ? payloadLength : static_cast<uint16_t>(payload.size()));
    putLittle16(out, sequence);
    // deviceBufferHalfFull is read from incoming frames but not written.
    out.push_back(static_cast<uint8_t>((firstFragment ? firstFlag : 0) | (lastFragment ? lastFlag : 0)));
    out.push_back(sentByHost);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

bool RawEthernetFrame::fromBytes(std::span<const uint8_t> bytes)
{
    // A runt cannot hold the header: reading it would go past the received bytes.
    decodeError = bytes.size() < headerSize;
    if (decodeError)
        return false;
    std::copy_n(bytes.begin(), destination.size(), destination.begin());
    std::copy_n(bytes.begin() + 6, source.size(), source.begin());
    ethertype = static_cast<uint16_t>(bigEndianAt(bytes, 12, 2));
    marker = bigEndianAt(bytes, 14, 4);
    payloadLength = little16At(bytes, 18);
    sequence = little16At(bytes, 20);
    const uint8_t flags = bytes[22];
    firstFragment = flags & firstFlag;
    lastFragment = flags & lastFlag;
    deviceBufferHalfFull = flags & halfFullFlag;
    // Frames below the Ethernet minimum arrive padded: the size field says where the payload ends.
    const size_t length = std::min<size_t>(payloadLength, bytes.size() - headerSize);
    // A 60-byte frame has 36 bytes after the header; with a size field of 10, min(10, 36) drops 26
    // bytes of padding. A size beyond the received bytes is cut to what is there.
    payload.assign(bytes.begin() + headerSize, bytes.begin() + headerSize + length);
    return true;
}

} // namespace zarorv

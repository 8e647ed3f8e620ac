/*
 * Writes and reads the varint prefixes that delimit the parts of a protobuf frame; both readers
 * move the caller's offset only on success.
 */
#include "zarorv/messages/protobuf/varint.hpp"

namespace zarorv::protobuf {
namespace {

constexpr uint8_t continues = 0x80;
constexpr uint8_t groupBits = 0x7F;
constexpr size_t maximumLength = 5;
// The fifth byte carries bits 28 to 31 only.
constexpr uint8_t lastByteLimit = 0x0F;

} // namespace

void appendVarint(std::vector<uint8_t>& out, uint32_t value)
{
    // 300 does not fit seven bits: the first pass writes 0xAC, its low seven bits with the high
    // bit set, and the remaining 2 ends the loop as the last byte.
    while (value > groupBits) {
        out.push_back(static_cast<uint8_t>(value | continues));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

std::optional<uint32_t> readVarint(wire::Bytes bytes, size_t& offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < maximumLength && offset + i < bytes.size(); ++i) {
        const uint8_t byte = bytes[offset + i];
        // A fifth byte above 0x0F would either set bits past 31 or announce a sixth byte.
        if (i == maximumLength - 1 && byte > lastByteLimit)
            return std::nullopt;
        value |= static_cast<uint32_t>(byte & groupBits) << (7 * i);
        if (!(byte & continues)) {
            offset += i + 1;
            return value;
        }
    }
    return std::nullopt;
}

std::optional<wire::Bytes> readLengthPrefixed(wire::Bytes bytes, size_t& offset)
{
    size_t position = offset;
    const auto length = readVarint(bytes, position);
    if (!length || !wire::holds(bytes, position, *length))
        return std::nullopt;
    offset = position + *length;
    return bytes.subspan(position, *length);
}

} // namespace zarorv::protobuf

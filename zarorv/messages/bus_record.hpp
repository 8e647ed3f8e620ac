#pragma once

#include "zarorv/util/wire_bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// The receive record every bus frame shares, and the big-endian description of transmit bodies.
namespace zarorv::busrecord {

constexpr size_t headerSize = 24; // words, inline data, description and timestamp word
constexpr size_t inlineDataOffset = 6;
constexpr size_t inlineDataSize = 8;
constexpr size_t descriptionOffset = 14;
constexpr size_t timestampOffset = 16;
constexpr size_t deviceIndexOffset = 24;
constexpr size_t dataLengthOffset = 26;
constexpr size_t dataOffset = 28; // records with a data length hold at least this much
constexpr uint64_t timestampMask60 = 0x0FFF'FFFF'FFFF'FFFF;
constexpr uint64_t timestampMask63 = 0x7FFF'FFFF'FFFF'FFFF;

// The callers have checked that the record holds the field.
inline uint16_t word(wire::Bytes record, size_t index)
{
    return wire::loadU16(record.data() + 2 * index);
}

inline bool bit(unsigned value, unsigned index)
{
    return (value >> index) & 1;
}

inline uint64_t timestampWord(wire::Bytes record)
{
    return wire::loadU64(record.data() + timestampOffset);
}

// Bit 63 of the timestamp word marks CAN FD and every FlexRay record.
inline bool timestampFlag63(wire::Bytes record)
{
    return bit(record[timestampOffset + 7], 7);
}

inline uint16_t description(wire::Bytes record)
{
    return wire::loadU16(record.data() + descriptionOffset);
}

inline uint16_t dataLength(wire::Bytes record)
{
    return wire::loadU16(record.data() + dataLengthOffset);
}

// A transmit body carries the description high byte first.
inline void appendBigEndian(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

} // namespace zarorv::busrecord

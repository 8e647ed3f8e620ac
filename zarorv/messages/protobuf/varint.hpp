#pragma once

#include "zarorv/util/wire_bytes.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The length prefixes of protobuf frames: seven bits a byte, least significant group first, the high
// bit set on every byte but the last.
namespace zarorv::protobuf {

void appendVarint(std::vector<uint8_t>& out, uint32_t value);

// The varint at `offset`, which moves past it; empty when it runs past `bytes`, is longer than five
// bytes or does not fit 32 bits.
std::optional<uint32_t> readVarint(wire::Bytes bytes, size_t& offset);

// The bytes of the length-prefixed message at `offset`, which moves past them; empty when the prefix
// is unreadable or the message would end past `bytes`.
std::optional<wire::Bytes> readLengthPrefixed(wire::Bytes bytes, size_t& offset);

} // namespace zarorv::protobuf

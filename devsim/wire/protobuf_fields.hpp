#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The little of the protobuf wire form a device needs to read the host's requests, read by hand.
namespace zar::devsim {

// One field of a serialized message: its number and, by wire type, its varint value or its bytes.
struct proto_field {
    std::uint32_t number = 0;
    std::uint8_t wire_type = 0; // 0 varint, 2 length-delimited; others are refused
    std::uint64_t value = 0;
    byte_view bytes;
};

// The varint at `offset` (at most ten bytes), which moves past it; empty when it runs past the end.
std::optional<std::uint64_t> take_varint(byte_view bytes, std::size_t& offset);

// The length-prefixed message at `offset`, which moves past it.
std::optional<byte_view> take_message(byte_view bytes, std::size_t& offset);

// Every field of a message in order; empty when it is malformed.
std::optional<std::vector<proto_field>> fields_of(byte_view message);

// The varints of a repeated field, sent packed (one length-delimited field) or one by one.
std::optional<std::vector<std::uint64_t>> repeated_varints(const proto_field& field);

} // namespace zar::devsim

/*
 * Decodes serialized messages into a flat list of fields without copying their contents. fields_of
 * reads a key, then lets take_varint or take_message move the same offset past the value; one
 * malformed field refuses the whole message. The bytes of a length-delimited field are a view into
 * the input, so the caller's buffer must outlive the fields.
 */
#include "devsim/wire/protobuf_fields.hpp"

namespace zar::devsim {
namespace {

constexpr std::size_t varint_max = 10;
constexpr std::uint8_t varint_type = 0;
constexpr std::uint8_t length_delimited_type = 2;

} // namespace

std::optional<std::uint64_t> take_varint(byte_view bytes, std::size_t& offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < varint_max && offset + i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[offset + i];
        // The lowest seven bits come first: E5 03 gives 0x65 + (3 << 7) = 101 + 384 = 485.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            offset += i + 1;
            return value;
        }
    }
    // Reached when the input ends early or ten bytes in a row have the top bit set; offset is left
    // where it was.
    return std::nullopt;
}

std::optional<byte_view> take_message(byte_view bytes, std::size_t& offset)
{
    // Works on a copy, so that offset stays put when the length or the body does not fit.
    std::size_t at = offset;
    const auto length = take_varint(bytes, at);
    // The length is compared with the bytes left rather than added to at, because a huge length
    // could wrap the sum.
    if (!length || at > bytes.size() || *length > bytes.size() - at)
        return std::nullopt;
    offset = at + static_cast<std::size_t>(*length);
    return bytes.subspan(at, static_cast<std::size_t>(*length));
}

std::optional<std::vector<proto_field>> fields_of(byte_view message)
{
    std::vector<proto_field> fields;
    std::size_t offset = 0;
    while (offset < message.size()) {
        const auto key = take_varint(message, offset);
        if (!key || (*key >> 3) == 0 || (*key >> 3) > 0xFFFFFFFF)
            return std::nullopt;
        proto_field field;
        // Key 0x12 is field 2 with wire type 2. The range test above makes this narrowing
        // lossless.
        field.number = static_cast<std::uint32_t>(*key >> 3);
        field.wire_type = static_cast<std::uint8_t>(*key & 0x07);
        if (field.wire_type == varint_type) {
            const auto value = take_varint(message, offset);
            if (!value)
                return std::nullopt;
            field.value = *value;
        } else if (field.wire_type == length_delimited_type) {
            const auto bytes = take_message(message, offset);
            if (!bytes)
                return std::nullopt;
            field.bytes = *bytes;
        } else {
            return std::nullopt;
        }
        fields.push_back(field);
    }
    return fields;
}

std::optional<std::vector<std::uint64_t>> repeated_varints(const proto_field& field)
{
    // An unpacked field carries a single element. A packed field with no bytes gives an empty
    // list, not nullopt.
    if (field.wire_type == varint_type)
        return std::vector<std::uint64_t>{field.value};
    std::vector<std::uint64_t> values;
    std::size_t offset = 0;
    while (offset < field.bytes.size()) {
        const auto value = take_varint(field.bytes, offset);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

} // namespace zar::devsim

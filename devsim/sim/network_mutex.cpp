/*
 * Parses the host's protobuf requests in two stages and builds the status answer and the lock
 * event. The first stage splits the data into header and optional body, and the second reads a
 * body as a mutex request. Header parsing skips fields it does not know, while mutex parsing
 * refuses the whole message over one. The event is written by hand from the same field numbers
 * that the parser uses.
 */
#include "devsim/sim/network_mutex.hpp"

#include "devsim/sim/client_id_reply.hpp"
#include "devsim/wire/protobuf_fields.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint16_t generic_return_id = 0x00;

// Field keys: number << 3 | wire type 0.
constexpr std::uint8_t key(std::uint8_t number)
{
    // The key stays a single varint byte only for numbers up to 15; the event field, 8, gives
    // 0x40.
    return static_cast<std::uint8_t>(number << 3);
}

enum header_field : std::uint32_t { proto_id_field = 1, api_command_field = 3 };
enum mutex_field : std::uint32_t {
    network_ids_field = 1,
    client_id_field = 2,
    priority_field = 3,
    ttl_field = 4,
    type_field = 5,
    global_field = 6,
    release_field = 7,
    event_field = 8,
};

bool read_mutex_field(mutex_request& request, const proto_field& field)
{
    // Handled before the wire type test, because a packed list does not have wire type 0. Several
    // such fields add up in the order they came.
    if (field.number == network_ids_field) {
        const auto ids = repeated_varints(field);
        if (!ids)
            return false;
        request.network_ids.insert(request.network_ids.end(), ids->begin(), ids->end());
        return true;
    }
    // The remaining fields are plain varints. If one occurs twice, the later value replaces the
    // earlier.
    if (field.wire_type != 0)
        return false;
    switch (field.number) {
    case client_id_field:
        request.client_id = field.value;
        return true;
    case priority_field:
        request.priority = field.value;
        return true;
    case ttl_field:
        request.ttl = field.value;
        return true;
    case type_field:
        request.type = field.value;
        return true;
    case global_field:
        request.global = field.value != 0;
        return true;
    case release_field:
        request.release = field.value != 0;
        return true;
    // The event field ends here too: it is only sent by the device, so a request that holds it is
    // refused.
    default:
        return false;
    }
}

} // namespace

std::optional<protobuf_request> protobuf_request_of(byte_view data)
{
    std::size_t offset = 0;
    const auto header = take_message(data, offset);
    const auto header_fields = header ? fields_of(*header) : std::nullopt;
    if (!header_fields)
        return std::nullopt;
    protobuf_request request;
    for (const auto& field : *header_fields) {
        if (field.number == proto_id_field)
            request.proto_id = field.value;
        else if (field.number == api_command_field)
            request.api_command = field.value;
    }
    // With nothing left after the header, the body stays an empty view. Otherwise one message must
    // end exactly where the data ends. The body is not copied, so the bytes it views must outlive
    // the request.
    if (offset < data.size()) {
        const auto body = take_message(data, offset);
        if (!body || offset != data.size())
            return std::nullopt;
        request.body = *body;
    }
    return request;
}

std::optional<mutex_request> mutex_request_of(byte_view body)
{
    const auto fields = fields_of(body);
    if (!fields)
        return std::nullopt;
    mutex_request request;
    for (const auto& field : *fields) {
        if (!read_mutex_field(request, field))
            return std::nullopt;
    }
    return request;
}

byte_vector generic_return(std::uint16_t command, std::int32_t code)
{
    byte_vector out;
    // Sized first: g++ 12 at -O2 reports a false overflow when the first bytes grow an empty vector.
    out.reserve(10);
    put_u16(out, generic_return_id);
    // The length of what follows: a u16 command and a 32-bit code.
    put_u16(out, 6);
    put_u16(out, command);
    // The cast keeps the bit pattern, so -1 is sent as 0xFFFFFFFF.
    put_u32(out, static_cast<std::uint32_t>(code));
    return out;
}

byte_vector mutex_event(std::uint32_t client_id, std::uint32_t event, const std::vector<std::uint16_t>& networks)
{
    // proto_id 3, version 1.
    const byte_vector header{0x08, 0x03, 0x10, 0x01};
    byte_vector body;
    // Networks 5 and 300 become 08 05 08 AC 02, the key being repeated before each id.
    for (const auto id : networks) {
        body.push_back(key(network_ids_field));
        put_varint(body, id);
    }
    body.push_back(key(client_id_field));
    put_varint(body, client_id);
    body.push_back(key(event_field));
    put_varint(body, event);

    return protobuf_reply(header, body);
}

} // namespace zar::devsim

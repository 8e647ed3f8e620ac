#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>
#include <vector>

// The network mutex as the device sees it: the host's lock and release requests, its status answer
// and the lock events it sends.
namespace zar::devsim {

// The proto_id of a network mutex request.
inline constexpr std::uint64_t network_mutex_proto_id = 3;

// A protobuf request (the data of extended command 0x41): its header's proto_id and api_command and
// its body, empty when the host left it out.
struct protobuf_request {
    std::uint64_t proto_id = 0;
    std::optional<std::uint64_t> api_command;
    byte_view body;
};

// Empty when the frame or the header is malformed, or bytes follow the body.
std::optional<protobuf_request> protobuf_request_of(byte_view data);

// A NetworkMutex body as the host sent it; network ids in the order sent.
struct mutex_request {
    std::vector<std::uint64_t> network_ids;
    std::optional<std::uint64_t> client_id;
    std::optional<std::uint64_t> priority;
    std::optional<std::uint64_t> ttl;
    std::optional<std::uint64_t> type;
    std::optional<bool> global;
    std::optional<bool> release;

    bool operator==(const mutex_request&) const = default;
};

std::optional<mutex_request> mutex_request_of(byte_view body);

// The answer to an extended command that carries only a status: u16 0, u16 6, u16 the command, i32 code.
byte_vector generic_return(std::uint16_t command, std::int32_t code);

// A lock event for a client, as an extended reply 0x41: a header {proto_id 3, version 1} and a
// NetworkMutex with the networks (one field each, not packed), the client id and the event.
byte_vector mutex_event(std::uint32_t client_id, std::uint32_t event, const std::vector<std::uint16_t>& networks);

} // namespace zar::devsim

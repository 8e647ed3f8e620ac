#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zar::devsim {

// The requests of the device-sharing service's text protocol. Each begins with the client's
// protocol version, then a blank and the command.
enum class request_kind { version, find, open, close, lock_com, load_com, store_com, unlock_com };

struct service_request {
    explicit service_request(request_kind kind, std::int64_t number = 0) : kind(kind), number(number) {}
    // A close of the stream whose client end is at `address` and `port`.
    service_request(std::string address, std::uint16_t port)
        : kind(request_kind::close), address(std::move(address)), port(port)
    {}

    request_kind kind;
    std::string address;
    std::uint16_t port = 0;
    // lock com: how long the lock holds, in milliseconds; store com: the count.
    std::int64_t number = 0;

    bool operator==(const service_request&) const = default;
};

// Empty for a text that is no request of the protocol.
std::optional<service_request> parse_request(std::string_view text);

} // namespace zar::devsim

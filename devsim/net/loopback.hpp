#pragma once

#include "devsim/net/socket_handle.hpp"

#include <cstdint>
#include <netinet/in.h>
#include <string>

namespace zar::devsim {

// Non-blocking sockets bound to 127.0.0.1 and `port` (0 picks a free one). Each throws
// std::system_error when the socket cannot be made or bound.
socket_handle bind_loopback_udp(std::uint16_t port);
socket_handle listen_loopback_tcp(std::uint16_t port);

// The port the socket is bound to.
std::uint16_t local_port(int socket);

// "address port", as the service's requests and replies write an endpoint.
std::string endpoint_text(const sockaddr_in& address);

} // namespace zar::devsim

/*
 * Opens IPv4 sockets reachable only from this machine and reads back or prints their endpoints.
 * Both public openers go through one helper that creates and binds; the TCP one then starts
 * listening. Ownership passes to the caller in the returned handle.
 */
#include "devsim/net/loopback.hpp"

#include "devsim/net/errno_failure.hpp"

#include <arpa/inet.h>
#include <sys/socket.h>

namespace zar::devsim {
namespace {

socket_handle bound_socket(int type, std::uint16_t port)
{
    // The handle owns the descriptor from here on, so a throw below closes it. The exception has
    // copied errno by then, so that close cannot change the reported error.
    socket_handle socket(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket)
        throw_errno("socket");
    // A listener may take a port whose old connections still linger; a UDP socket must not share
    // its port, which SO_REUSEADDR would allow there.
    const int reuse = 1;
    if (type == SOCK_STREAM && ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0)
        throw_errno("setsockopt");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw_errno("bind");
    return socket;
}

} // namespace

socket_handle bind_loopback_udp(std::uint16_t port)
{
    return bound_socket(SOCK_DGRAM, port);
}

socket_handle listen_loopback_tcp(std::uint16_t port)
{
    socket_handle socket = bound_socket(SOCK_STREAM, port);
    // Comes after the bind, since listening on an unbound socket would make the kernel pick a
    // port.
    if (::listen(socket.get(), SOMAXCONN) != 0)
        throw_errno("listen");
    return socket;
}

std::uint16_t local_port(int socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // After a bind to port 0, this call is how the kernel's choice is learned.
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw_errno("getsockname");
    return ntohs(address.sin_port);
}

std::string endpoint_text(const sockaddr_in& address)
{
    // INET_ADDRSTRLEN is 16: the 15 characters of the longest dotted address and the terminating
    // null.
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + " " + std::to_string(ntohs(address.sin_port));
}

} // namespace zar::devsim

/*
 * Opens a UDP socket whose connect sends nothing but fixes the peer, so plain sends and receives
 * involve only that address.
 */
#include "zarorv/transports/platform/udp_socket.hpp"

#include <sys/socket.h>

namespace zarorv {

UniqueFd connectedUdpSocket(const sockaddr_in& peer)
{
    UniqueFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket && ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
        socket.reset();
    return socket;
}

} // namespace zarorv

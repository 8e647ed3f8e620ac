#pragma once

#include "devsim/net/socket_handle.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <netinet/in.h>

namespace zar::devsim {

// One client's byte stream to a device: what the client writes is read in chunks, and what the
// device sends waits here until the socket takes it.
class stream_connection {
public:
    stream_connection(socket_handle socket, const sockaddr_in& peer);

    int fd() const { return socket.get(); }
    const sockaddr_in& peer() const { return peer_; }
    std::size_t backlog() const { return pending.size() - sent; }
    // What to wait for: the client's bytes when `reading`, and room while something waits to go.
    short wanted_events(bool reading) const;

    // Appends what the client wrote to `into`; false once the client has gone or the socket failed.
    bool receive(byte_vector& into);
    void queue(byte_view bytes);
    // Sends what the socket takes now; false when the socket failed.
    bool flush();

private:
    socket_handle socket;
    sockaddr_in peer_;
    byte_vector pending;
    std::size_t sent = 0;
};

} // namespace zar::devsim

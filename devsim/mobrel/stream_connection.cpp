/*
 * Moves bytes between one client's socket and memory, telling a socket that is merely not ready
 * from one that has failed. Outgoing bytes are queued in `pending`, with `sent` marking how many
 * have gone, and flush must be called to send them.
 */
#include "devsim/mobrel/stream_connection.hpp"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <utility>

namespace zar::devsim {
namespace {

constexpr std::size_t read_chunk = 0x10000;

bool would_block()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

} // namespace

stream_connection::stream_connection(socket_handle socket, const sockaddr_in& peer)
    : socket(std::move(socket)), peer_(peer)
{}

short stream_connection::wanted_events(bool reading) const
{
    return static_cast<short>((reading ? POLLIN : 0) | (backlog() > 0 ? POLLOUT : 0));
}

bool stream_connection::receive(byte_vector& into)
{
    const std::size_t before = into.size();
    // Grows the buffer by a whole chunk to read straight into it, then cuts it back to what came,
    // keeping earlier streams' bytes.
    into.resize(before + read_chunk);
    const ssize_t got = ::recv(socket.get(), into.data() + before, read_chunk, 0);
    into.resize(before + static_cast<std::size_t>(got > 0 ? got : 0));
    return got > 0 || (got < 0 && would_block());
}

void stream_connection::queue(byte_view bytes)
{
    pending.insert(pending.end(), bytes.begin(), bytes.end());
}

bool stream_connection::flush()
{
    while (backlog() > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error rather than a SIGPIPE
        // that could end the process.
        const ssize_t put = ::send(socket.get(), pending.data() + sent, backlog(), MSG_NOSIGNAL);
        if (put < 0) {
            // Bytes that went out are let go, so a slow client does not keep them all.
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(sent));
            sent = 0;
            return would_block();
        }
        sent += static_cast<std::size_t>(put);
    }
    pending.clear();
    sent = 0;
    return true;
}

} // namespace zar::devsim

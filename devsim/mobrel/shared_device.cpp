/*
 * Runs one device inside the service's poll loop: add_waits lists its descriptors, and serve takes
 * their results in the same order. Bytes read from the streams are gathered and handed to the
 * device's answer function, and what it returns goes to every stream. Timed answers and late bytes
 * come through the outbox instead, whose descriptor wakes the poll, so their senders never touch
 * the streams themselves. Requests on the UDP socket are handled last in a round and can close a
 * stream.
 */
#include "devsim/mobrel/shared_device.hpp"

#include "devsim/mobrel/request_socket.hpp"
#include "devsim/net/loopback.hpp"

#include <algorithm>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <utility>

namespace zar::devsim {
namespace {

// While a stream has this much waiting to go, no client's bytes are read, so a client that does
// not read holds the others back as a device's single line would.
constexpr std::size_t backlog_limit = 0x100000;

// These positions must match the order in which add_waits pushes its entries, and
// first_stream_wait the 3 in wait_count.
constexpr std::size_t request_wait = 0;
constexpr std::size_t listener_wait = 1;
constexpr std::size_t outbox_wait = 2;
constexpr std::size_t first_stream_wait = 3;

bool has_input(const pollfd& wait)
{
    // poll reports POLLERR and POLLHUP unasked; counting them as input lets the following read
    // find out that the peer has gone.
    return (wait.revents & (POLLIN | POLLERR | POLLHUP)) != 0;
}

} // namespace

shared_device::shared_device(served_device served)
    : served(std::move(served)), requests(bind_loopback_udp(0)), listener(listen_loopback_tcp(0))
{
    // The pump may hold a plain pointer because the outbox lives on the heap, where moving the
    // device does not shift it, and outlives the pump.
    if (this->served.timed_answer)
        pump = std::make_unique<reply_pump>([outbox = outbox.get()](byte_view bytes) { outbox->post(bytes); });
    if (this->served.take_late_sender) {
        // The late sender may be kept by others for longer than the device, so it holds the outbox
        // weakly and posts nothing once that is gone.
        this->served.take_late_sender([kept = std::weak_ptr<device_outbox>(outbox)](byte_view bytes) {
            if (const auto alive = kept.lock())
                alive->post(bytes);
        });
    }
}

std::string shared_device::find_line() const
{
    return served.serial + " 127.0.0.1 " + std::to_string(local_port(requests.get())) + "\n";
}

void shared_device::add_waits(std::vector<pollfd>& waits) const
{
    waits.push_back({requests.get(), POLLIN, 0});
    waits.push_back({listener.get(), POLLIN, 0});
    waits.push_back({outbox->fd(), POLLIN, 0});
    // One answer for all streams: a single backlogged stream stops reading from every client.
    const bool reading = !backlogged();
    for (const auto& stream : streams)
        waits.push_back({stream.fd(), stream.wanted_events(reading), 0});
}

bool shared_device::backlogged() const
{
    return std::any_of(streams.begin(), streams.end(),
                       [](const stream_connection& stream) { return stream.backlog() >= backlog_limit; });
}

void shared_device::serve(const pollfd* waits)
{
    // Streams first, while the list still matches the waits; requests and new clients change it.
    serve_streams(waits + first_stream_wait);
    if (has_input(waits[outbox_wait]))
        send_posted();
    if (has_input(waits[listener_wait]))
        accept_clients();
    if (has_input(waits[request_wait]))
        serve_request();
}

void shared_device::serve_streams(const pollfd* waits)
{
    byte_vector written;
    // Runs parallel to `streams`, which must keep its size and order until drop_dead has used the
    // marks.
    std::vector<bool> alive(streams.size(), true);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if ((waits[i].revents & POLLOUT) != 0)
            alive[i] = streams[i].flush();
        // A hangup can be reported on a stream that was not asked for input, so the events check
        // keeps the pause in reading during a backlog.
        if (alive[i] && (waits[i].events & POLLIN) != 0 && has_input(waits[i]))
            alive[i] = streams[i].receive(written);
    }
    if (!written.empty()) {
        // With a pump the pieces return through the outbox and go out in send_posted; a plain
        // answer is sent at once.
        if (pump)
            pump->send(served.timed_answer(written));
        else
            send(served.answer(written), alive);
    }
    // The line of a device that restarted drops once its last answer has gone.
    if (device_restarted())
        alive.assign(streams.size(), false);
    drop_dead(alive);
}

bool shared_device::device_restarted() const
{
    return served.restarted && served.restarted();
}

void shared_device::send(byte_view bytes, std::vector<bool>& alive)
{
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Dead streams get the bytes too, which does no harm as they are dropped afterwards; only
        // live ones are flushed.
        streams[i].queue(bytes);
        alive[i] = alive[i] && streams[i].flush();
    }
}

void shared_device::drop_dead(const std::vector<bool>& alive)
{
    std::size_t i = 0;
    // The counter is captured by reference and steps once per stream, so each stream meets its own
    // mark.
    std::erase_if(streams, [&](const stream_connection&) { return !alive[i++]; });
}

void shared_device::send_posted()
{
    std::vector<bool> alive(streams.size(), true);
    send(outbox->take(), alive);
    drop_dead(alive);
}

void shared_device::accept_clients()
{
    // Takes waiting clients until accept4 yields none; the listener has to be non-blocking, or the
    // last call would stall the service's thread.
    while (true) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        socket_handle client(
            ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client)
            return;
        const int on = 1;
        ::setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // The device found again after its restart is a new one, whatever the old one was doing.
        if (device_restarted())
            served.relink();
        streams.emplace_back(std::move(client), peer);
    }
}

void shared_device::serve_request()
{
    answer_request(requests.get(), [this](const service_request& request, const std::string& client) {
        return answer(request, client);
    });
}

// Runs on the service's thread through answer_request. `client` is the address and port the
// datagram came from, so the lock tells clients apart by the socket they ask from.
std::optional<std::string> shared_device::answer(const service_request& request, const std::string& client)
{
    switch (request.kind) {
    case request_kind::open:
        return "127.0.0.1 " + std::to_string(local_port(listener.get()));
    case request_kind::close:
        if (served.closed)
            served.closed();
        // Must be spelled as endpoint_text spells a peer, address, blank, port, or no stream
        // matches; the reply is "1" either way.
        close_stream(request.address + " " + std::to_string(request.port));
        return "1";
    case request_kind::lock_com:
        return lock.take(client, std::chrono::milliseconds(request.number), com_lock::clock::now()) ? "1" : "0";
    case request_kind::load_com:
        return std::to_string(enablers);
    case request_kind::store_com:
        enablers = request.number;
        return "1";
    case request_kind::unlock_com:
        lock.release(client);
        return "1";
    case request_kind::version:
    case request_kind::find:
        break;
    }
    return std::nullopt;
}

void shared_device::close_stream(const std::string& client_end)
{
    std::erase_if(streams, [&](const stream_connection& stream) { return endpoint_text(stream.peer()) == client_end; });
}

} // namespace zar::devsim

/*
 * Plays a UDP service and a TCP listener on loopback, both served by one background thread. The
 * constructor opens the descriptors and starts run(), which polls them until the destructor writes
 * to wake. answer() and accept() record what arrives, and requests() and streamPeers() hand copies
 * to the test's thread; lock guards these records on both sides.
 */
#include "tests/zarorv/transports/scripted_mobrel.hpp"

#include "devsim/net/loopback.hpp"

#include <array>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <utility>

namespace zarorv::test {

ScriptedMobrel::ScriptedMobrel(Script script)
    : script(std::move(script)), socket(zar::devsim::bind_loopback_udp(0)),
      listener(zar::devsim::listen_loopback_tcp(0)), wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!wake)
        throw std::runtime_error("eventfd");
    // Started last, because run() uses the descriptors at once.
    thread = std::thread(&ScriptedMobrel::run, this);
}

ScriptedMobrel::~ScriptedMobrel()
{
    const uint64_t one = 1;
    // An eventfd takes an 8-byte integer. The write ends the endless poll, and the join keeps the
    // members alive until run() has returned.
    [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
    thread.join();
}

Mobrel::Endpoint ScriptedMobrel::endpoint() const
{
    return *Mobrel::Endpoint::onLoopback("127.0.0.1", zar::devsim::local_port(socket.get()));
}

std::string ScriptedMobrel::streamReply() const
{
    return "127.0.0.1 " + std::to_string(zar::devsim::local_port(listener.get()));
}

std::vector<std::string> ScriptedMobrel::requests() const
{
    std::lock_guard guard(lock);
    return received;
}

std::vector<std::string> ScriptedMobrel::streamPeers() const
{
    std::lock_guard guard(lock);
    return peers;
}

void ScriptedMobrel::run()
{
    while (true) {
        pollfd waits[3] = {{wake.get(), POLLIN, 0}, {socket.get(), POLLIN, 0}, {listener.get(), POLLIN, 0}};
        if (::poll(waits, 3, -1) < 0 || waits[0].revents != 0)
            return;
        if (waits[1].revents != 0)
            answer();
        if (waits[2].revents != 0)
            accept();
    }
}

void ScriptedMobrel::answer()
{
    std::array<char, 2048> text{};
    sockaddr_in client{};
    socklen_t length = sizeof client;
    const ssize_t got =
        ::recvfrom(socket.get(), text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&client), &length);
    if (got < 0)
        return;
    const std::string request(text.data(), static_cast<size_t>(got));
    {
        // Recorded before any reply goes out, so a client holding its answer finds the request in
        // requests(). The lock is released before the script runs, which may therefore call
        // requests() itself.
        std::lock_guard guard(lock);
        received.push_back(request);
    }
    for (auto reply : script(request)) {
        if (reply == streamToken)
            reply = streamReply();
        ::sendto(socket.get(), reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&client), length);
    }
}

void ScriptedMobrel::accept()
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    zar::devsim::socket_handle stream(
        ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
    if (!stream)
        return;
    std::lock_guard guard(lock);
    peers.push_back(zar::devsim::endpoint_text(peer));
    // Kept as a member so that the connection outlives this call.
    streams.push_back(std::move(stream));
}

uint16_t unusedUdpPort()
{
    // The temporary socket closes at the end of this statement, which frees the port again.
    return zar::devsim::local_port(zar::devsim::bind_loopback_udp(0).get());
}

} // namespace zarorv::test

#include "zarorv/transports/platform/udp_exchange.hpp"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace zarorv {
namespace {

void dropQueuedDatagrams(int socket)
{
    // A zero-length receive discards one datagram. A refusal left by an earlier send is reported
    // once and cleared, so it cannot spoil this exchange either.
    while (true) {
        if (::recv(socket, nullptr, 0, MSG_DONTWAIT | MSG_TRUNC) >= 0)
            continue;
        if (errno != EINTR && errno != ECONNREFUSED)
            return;
    }
}

// Readable also when an error, such as a refusal, is pending; Unanswered when the time ran out.
UdpExchangeOutcome waitReadable(int socket, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max(left.count(), 0L)));
        if (ready > 0)
            return UdpExchangeOutcome::Answered;
        if (ready == 0)
            return UdpExchangeOutcome::Unanswered;
        if (errno != EINTR)
            return UdpExchangeOutcome::Failed;
    }
}

} // namespace

UdpExchangeOutcome udpExchange(int socket, std::string_view request, std::string& reply, size_t largestReply,
                               std::chrono::milliseconds timeout)
{
    dropQueuedDatagrams(socket);
    const ssize_t sent = ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    if (sent < 0 || static_cast<size_t>(sent) != request.size())
        return UdpExchangeOutcome::Failed;
    if (const auto waited = waitReadable(socket, timeout); waited != UdpExchangeOutcome::Answered)
        return waited;
    reply.resize(largestReply);
    // MSG_TRUNC makes recv tell the datagram's whole length, so an oversized answer shows.
    const ssize_t got = ::recv(socket, reply.data(), reply.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (got < 0 || static_cast<size_t>(got) > largestReply) {
        reply.clear();
        return UdpExchangeOutcome::Failed;
    }
    reply.resize(static_cast<size_t>(got));
    return UdpExchangeOutcome::Answered;
}

} // namespace zarorv

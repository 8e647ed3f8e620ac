#include "devsim/mobrel/request_socket.hpp"

#include "devsim/net/loopback.hpp"

#include <array>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zar::devsim {
namespace {

// The client's requests fit this; its own replies are read into buffers of the same size.
constexpr std::size_t largest_request = 512;

} // namespace

void answer_request(int socket, const request_handler& handle)
{
    std::array<char, largest_request> text{};
    sockaddr_in client{};
    socklen_t length = sizeof client;
    const ssize_t got =
        ::recvfrom(socket, text.data(), text.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&client), &length);
    if (got <= 0 || static_cast<std::size_t>(got) > text.size())
        return;
    const auto request = parse_request(std::string_view(text.data(), static_cast<std::size_t>(got)));
    const auto reply = request ? handle(*request, endpoint_text(client)) : std::nullopt;
    if (reply)
        ::sendto(socket, reply->data(), reply->size(), 0, reinterpret_cast<const sockaddr*>(&client), length);
}

} // namespace zar::devsim

#pragma once

#include "devsim/mobrel/service_request.hpp"

#include <functional>
#include <optional>
#include <string>

namespace zar::devsim {

// What the service says to one request from `client` ("address port"); empty to stay silent.
using request_handler =
    std::function<std::optional<std::string>(const service_request& request, const std::string& client)>;

// Takes one datagram from the UDP socket and sends the handler's answer back to its sender.
// Datagrams that are no request, or too long for the client to have meant them, go unanswered.
void answer_request(int socket, const request_handler& handle);

} // namespace zar::devsim

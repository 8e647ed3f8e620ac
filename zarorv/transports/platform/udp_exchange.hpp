#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zarorv {

// How an exchange ended. Unanswered: the request went out and nothing came within the time-out, as
// from a peer that is there but silent; a peer that is not there refuses the request at once.
enum class UdpExchangeOutcome { Answered, Unanswered, Failed };

// One request and its answer on a connected, non-blocking UDP socket. Datagrams still queued from
// earlier requests are dropped first, so a late answer is never taken for this one. Failed when the
// send is short or fails, when receiving fails (also when the request was refused), or when the
// answer is longer than `largestReply` bytes.
UdpExchangeOutcome udpExchange(int socket, std::string_view request, std::string& reply, size_t largestReply,
                               std::chrono::milliseconds timeout);

} // namespace zarorv

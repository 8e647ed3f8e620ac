#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zarorv {

// One request and its answer on a connected, non-blocking UDP socket. Datagrams still queued from
// earlier requests are dropped first, so a late answer is never taken for this one. False when the
// send is short or fails, when nothing comes within `timeout`, when receiving fails, or when the
// answer is longer than `largestReply` bytes.
bool udpExchange(int socket, std::string_view request, std::string& reply, size_t largestReply,
                 std::chrono::milliseconds timeout);

} // namespace zarorv

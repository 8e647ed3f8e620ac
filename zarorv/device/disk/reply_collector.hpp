#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/network/network.hpp"

#include <chrono>
#include <functional>

namespace zarorv {
class Communication;
} // namespace zarorv

namespace zarorv::Disk {

// What a request makes of one more message of its reply.
enum class Collected {
    More,   // taken, more to come
    Full,   // the reply is complete
    Failed, // the reply cannot complete
};

// Runs `send` with a message callback on `netid` registered, and waits up to `timeout` after the
// send until `take` (run on the read thread, one message at a time) says the reply is complete or
// failed. The callback is gone when this returns. Whether the reply is complete; false when the
// send failed.
bool collectReply(Communication& com, Network::NetID netid, const std::function<Collected(const Message&)>& take,
                  const std::function<bool()>& send, std::chrono::milliseconds timeout);

} // namespace zarorv::Disk

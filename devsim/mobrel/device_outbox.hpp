#pragma once

#include "devsim/net/socket_handle.hpp"
#include "devsim/wire/byte_order.hpp"

#include <mutex>

namespace zar::devsim {

// Bytes a device sends later, from a thread of its own, kept until the service's thread takes
// them; its descriptor turns readable while some wait, so the service's poll wakes for them.
class device_outbox {
public:
    // Throws std::system_error when no event descriptor can be made.
    device_outbox();

    int fd() const { return wake.get(); }
    void post(byte_view bytes);
    // Everything posted so far, in order.
    byte_vector take();

private:
    std::mutex lock;
    byte_vector pending;
    socket_handle wake;
};

} // namespace zar::devsim

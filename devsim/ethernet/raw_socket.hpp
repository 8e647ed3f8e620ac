#pragma once

#include "devsim/wire/byte_order.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zar::devsim {

// A packet socket on one network interface that sees the frames of one ethertype arriving there
// and sends whole frames out of it. Needs CAP_NET_RAW.
class raw_socket {
public:
    // Throws std::system_error when the socket cannot be made or bound.
    raw_socket(const std::string& interface_name, std::uint16_t ethertype);
    ~raw_socket();
    raw_socket(const raw_socket&) = delete;
    raw_socket& operator=(const raw_socket&) = delete;

    // Throws std::system_error when the frame does not go out whole.
    void send(byte_view frame);
    // The next frame that arrived; nothing after `timeout` or as soon as `wake_fd` is readable.
    std::optional<byte_vector> receive(int wake_fd, std::chrono::milliseconds timeout);

private:
    int fd = -1;
};

} // namespace zar::devsim

#pragma once

#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_command.hpp"

#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace zar::devsim {

class simulated_device;

// Keeps back a device's answers to chosen commands until they are let go, so that a test acts at a
// known moment of the host's wait for them. Any thread may use it.
class reply_hold {
public:
    using matcher = std::function<bool(const host_command&)>;
    using sender = std::function<void(byte_view)>;

    // The next answer to bytes that hold a command `matches` takes is kept back, besides those
    // armed before.
    void arm(matcher matches);
    // How many answers are kept back now.
    std::size_t held() const;
    bool holding() const { return held() > 0; }
    // Sends the answers kept back, in order, through the sender; nothing is kept back after it.
    void release();
    // What goes out now of `reply`, the answer to bytes that held the `answered` commands.
    byte_vector pass(std::span<const host_command> answered, byte_vector reply);
    // `device`'s answer to `bytes`, through this hold.
    byte_vector answer(simulated_device& device, byte_view bytes);
    // How answers let go are sent.
    void send_through(sender late);

private:
    mutable std::mutex lock;
    std::vector<matcher> armed_;
    std::vector<byte_vector> kept_;
    sender late_;
};

} // namespace zar::devsim

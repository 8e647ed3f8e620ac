#pragma once

#include "devsim/ethernet/ethernet_stream.hpp"
#include "devsim/ethernet/raw_socket.hpp"
#include "devsim/sim/simulated_device.hpp"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zar::devsim {

// A simulated device attached to a network interface: from its own thread it answers the host's
// discovery broadcasts and the frames addressed to its MAC address (the profile's), replying to
// the host that sent them.
class ethernet_device {
public:
    // Throws std::system_error when the interface cannot be used (it needs CAP_NET_RAW).
    ethernet_device(device_profile profile, const std::string& interface_name);
    ~ethernet_device();
    ethernet_device(const ethernet_device&) = delete;
    ethernet_device& operator=(const ethernet_device&) = delete;

    // Every command received so far, in order.
    std::vector<host_command> commands() const;
    // Replies that could not be sent.
    std::size_t send_failures() const;

private:
    void run();
    void handle(const ethernet_frame& frame);

    const mac_address mac;
    raw_socket socket;
    int wake_fd = -1;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex; // guards what other threads read: the device and the failure count
    simulated_device device;
    std::size_t failed_sends = 0;
    ethernet_stream stream;
    std::thread thread;
};

} // namespace zar::devsim

#pragma once

#include "devsim/mobrel/shared_device.hpp"
#include "devsim/net/socket_handle.hpp"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zar::devsim {

// A stand-in for the local device-sharing service: it answers the service's text requests on
// loopback UDP, at `port` for version and find and at one port per device for the rest, and
// carries each opened device's bytes over TCP. It serves on a thread of its own until destroyed.
class sharing_service {
public:
    static constexpr std::uint16_t default_port = 26741;
    static constexpr int protocol_version = 2;

    // Throws std::system_error when a socket cannot be made or bound (the port is taken), and
    // std::invalid_argument when the devices do not fit the answer to find.
    explicit sharing_service(std::vector<served_device> devices, std::uint16_t port = default_port);
    ~sharing_service();
    sharing_service(const sharing_service&) = delete;
    sharing_service& operator=(const sharing_service&) = delete;

    // The port of version and find; the one asked for, or the one picked for port 0.
    std::uint16_t port() const { return port_; }

private:
    void run();
    void serve_request();

    std::vector<shared_device> devices;
    socket_handle requests;
    std::uint16_t port_ = 0;
    std::string device_list;
    socket_handle wake;
    std::thread thread;
};

} // namespace zar::devsim

#pragma once

#include "devsim/sfp/simulated_carrier.hpp"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zar::devsim {

// Serves simulated carriers as HID devices on a Unix SOCK_SEQPACKET socket (see hid_sim_codec.hpp).
// Each connection lists the devices or opens one of them; removing a carrier closes the connections
// that opened it, as an unplugged device ends its transfers.
class hid_socket_server {
public:
    // Binds and listens at `path`, replacing a stale socket there; throws std::runtime_error.
    explicit hid_socket_server(std::string path);
    // Stops serving and removes the socket.
    ~hid_socket_server();
    hid_socket_server(const hid_socket_server&) = delete;
    hid_socket_server& operator=(const hid_socket_server&) = delete;

    void add(std::shared_ptr<simulated_carrier> carrier);
    void remove(const std::string& serial);
    const std::string& path() const { return socket_path; }

private:
    struct connection;

    void accept_loop();
    void serve(const std::shared_ptr<connection>& client);
    bool answer(connection& client, byte_view packet);
    std::shared_ptr<simulated_carrier> find(const std::string& serial);

    std::string socket_path;
    int listener = -1;
    int stop_event = -1;
    std::mutex lock;
    std::map<std::string, std::shared_ptr<simulated_carrier>> carriers;
    std::vector<std::shared_ptr<connection>> clients;
    std::vector<std::thread> client_threads;
    std::thread acceptor;
};

} // namespace zar::devsim

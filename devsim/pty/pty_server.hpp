#pragma once

#include "devsim/pty/pseudo_terminal.hpp"
#include "devsim/wire/byte_order.hpp"

#include <functional>
#include <string>
#include <thread>

namespace zar::devsim {

// Serves a simulated device on the master side of a pseudo-terminal: every chunk the host writes
// goes to the handler, and what it returns goes back to the host.
class pty_server {
public:
    using handler = std::function<byte_vector(byte_view)>;

    // Throws std::system_error when the terminal or the wake event cannot be made.
    explicit pty_server(handler serve);
    ~pty_server();
    pty_server(const pty_server&) = delete;
    pty_server& operator=(const pty_server&) = delete;

    const std::string& port_path() const { return terminal.slave_path(); }

    // Stops serving and closes the master: the host's port hangs up.
    void hang_up();

private:
    void stop();
    void run();
    // Waits until the master is ready for `events`; false when woken to stop or on an error.
    bool wait_for(short events) const;
    bool send(const byte_vector& bytes) const;

    pseudo_terminal terminal;
    handler answer;
    int wake = -1;
    std::thread thread;
};

} // namespace zar::devsim

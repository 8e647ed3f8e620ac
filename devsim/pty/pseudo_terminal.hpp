#pragma once

#include <string>

namespace zar::devsim {

// A pseudo-terminal pair in raw mode: the simulated device holds the master side, the host opens
// the slave's path as its serial port.
class pseudo_terminal {
public:
    // Throws std::system_error when no pair can be made.
    pseudo_terminal();
    ~pseudo_terminal();
    pseudo_terminal(const pseudo_terminal&) = delete;
    pseudo_terminal& operator=(const pseudo_terminal&) = delete;

    int master() const { return master_; }
    const std::string& slave_path() const { return slave_path_; }

    // Closes the master side: the host's port hangs up as when the device is unplugged.
    void hang_up();

private:
    int master_ = -1;
    // Held open so the master side works while the host has the port closed.
    int slave_ = -1;
    std::string slave_path_;
};

} // namespace zar::devsim

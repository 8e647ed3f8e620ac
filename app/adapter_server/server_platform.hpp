#pragma once

namespace zar::zel {

// What the operating system offers to control the maker's network adapter server, a separate
// program: whether it is installed and runs, and launching it or telling it to stop.
class server_platform {
public:
    virtual ~server_platform() = default;

    virtual bool installed() = 0;
    virtual bool running() = 0;
    // Launches the server program; false when it cannot be launched.
    virtual bool launch() = 0;
    // Runs the server program with the parameter "stop"; false when that cannot be done.
    virtual bool request_stop() = 0;
};

// The platform of this system: the server exists only for Windows, so none is ever found here.
class no_server_platform : public server_platform {
public:
    bool installed() override { return false; }
    bool running() override { return false; }
    bool launch() override { return false; }
    bool request_stop() override { return false; }
};

} // namespace zar::zel

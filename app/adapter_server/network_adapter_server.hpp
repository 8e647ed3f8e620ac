#pragma once

#include "app/adapter_server/poll_clock.hpp"
#include "app/adapter_server/server_platform.hpp"

#include <chrono>
#include <memory>

namespace zar::zel {

// Starts and stops the network adapter server and tells whether it runs. Every answer asks the
// platform again; nothing is remembered.
class network_adapter_server {
public:
    static constexpr std::chrono::milliseconds poll_interval{10};
    static constexpr std::chrono::seconds poll_limit{5};

    explicit network_adapter_server(std::shared_ptr<server_platform> platform = std::make_shared<no_server_platform>(),
                                    std::shared_ptr<poll_clock> clock = std::make_shared<steady_poll_clock>());

    bool installed() const;
    bool running() const;
    // True when the server runs within five seconds of being launched.
    bool start() const;
    // True when the server no longer runs within five seconds of being told to stop.
    bool stop() const;

private:
    // Polls until `wanted` is the running state or the limit has passed; whether it was reached.
    bool wait_until_running_is(bool wanted) const;

    std::shared_ptr<server_platform> platform_;
    std::shared_ptr<poll_clock> clock_;
};

} // namespace zar::zel

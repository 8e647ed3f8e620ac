/*
 * Puts a blocking start and stop on top of a platform that only launches or signals the server.
 * Both send the request and then poll the running state through the injected clock.
 */
#include "app/adapter_server/network_adapter_server.hpp"

namespace zar::zel {

network_adapter_server::network_adapter_server(std::shared_ptr<server_platform> platform,
                                               std::shared_ptr<poll_clock> clock)
    : platform_(std::move(platform)), clock_(std::move(clock))
{}

bool network_adapter_server::installed() const
{
    return platform_->installed();
}

bool network_adapter_server::running() const
{
    return platform_->running();
}

bool network_adapter_server::start() const
{
    // A missing server or failed request returns at once, without polling.
    if (!installed() || !platform_->launch())
        return false;
    return wait_until_running_is(true);
}

bool network_adapter_server::stop() const
{
    if (!installed() || !platform_->request_stop())
        return false;
    return wait_until_running_is(false);
}

bool network_adapter_server::wait_until_running_is(bool wanted) const
{
    // Checking every 10 ms for 5 s makes at most about 500 checks.
    const auto deadline = clock_->now() + poll_limit;
    while (clock_->now() < deadline) {
        if (running() == wanted)
            return true;
        clock_->sleep_for(poll_interval);
    }
    return false;
}

} // namespace zar::zel

/*
 * Serves all devices from one thread with a single poll. Each round rebuilds the wait list, with
 * the wake descriptor first, the shared request socket second and then each device's entries in
 * turn, and hands every device its own slice of the results. The shared socket answers only
 * version and find; the list for find is built once in the constructor, before the thread starts.
 */
#include "devsim/mobrel/sharing_service.hpp"

#include "devsim/mobrel/request_socket.hpp"
#include "devsim/net/errno_failure.hpp"
#include "devsim/net/loopback.hpp"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>

namespace zar::devsim {
namespace {

// The largest UDP datagram over IPv4, which the client reads whole.
constexpr std::size_t largest_reply = 65507;

} // namespace

sharing_service::sharing_service(std::vector<served_device> served, std::uint16_t port)
    : requests(bind_loopback_udp(port)), port_(local_port(requests.get()))
{
    devices.reserve(served.size());
    for (auto& device : served) {
        devices.emplace_back(std::move(device));
        device_list += devices.back().find_line();
    }
    if (device_list.size() > largest_reply)
        throw std::invalid_argument("too many devices for one answer to find");
    wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake)
        throw_errno("eventfd");
    // Started last: a throw after this point would destroy a joinable std::thread, which ends the
    // process, and run uses the members set above.
    thread = std::thread(&sharing_service::run, this);
}

sharing_service::~sharing_service()
{
    const std::uint64_t one = 1;
    // Makes the wake descriptor readable, so a poll without timeout returns and run ends; join
    // then waits for the round in progress.
    [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
    thread.join();
}

void sharing_service::run()
{
    std::vector<pollfd> waits;
    while (true) {
        waits.clear();
        waits.push_back({wake.get(), POLLIN, 0});
        waits.push_back({requests.get(), POLLIN, 0});
        for (const auto& device : devices)
            device.add_waits(waits);
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (waits[0].revents != 0)
            return;
        if (waits[1].revents != 0)
            serve_request();
        // The devices' entries start after the two shared ones. A first device with two streams
        // takes 3 + 2 = 5 entries, at 2 to 6, so the next begins at 7.
        const pollfd* next = waits.data() + 2;
        for (auto& device : devices) {
            // Counted before serving, which may add or drop streams.
            const std::size_t count = device.wait_count();
            device.serve(next);
            next += count;
        }
    }
}

void sharing_service::serve_request()
{
    answer_request(requests.get(),
                   [this](const service_request& request, const std::string&) -> std::optional<std::string> {
                       if (request.kind == request_kind::version)
                           return std::to_string(protocol_version);
                       if (request.kind == request_kind::find)
                           return device_list;
                       return std::nullopt;
                   });
}

} // namespace zar::devsim

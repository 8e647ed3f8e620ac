/*
 * Runs a simulated device behind a raw socket on a thread of its own. The thread waits for a
 * frame, joins frames into a packet, hands that to the device and sends the reply back in frames.
 * Other threads read the command list and failure count under the mutex, while the stream is
 * touched by that thread alone.
 */
#include "devsim/ethernet/ethernet_device.hpp"

#include "devsim/net/errno_failure.hpp"

#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace zar::devsim {
namespace {

using namespace std::chrono_literals;

constexpr auto poll_interval = 100ms;

} // namespace

ethernet_device::ethernet_device(device_profile profile, const std::string& interface_name)
    : mac(profile.mac), socket(interface_name, host_ethertype), device(std::move(profile))
{
    wake_fd = eventfd(0, EFD_CLOEXEC);
    if (wake_fd < 0)
        throw_errno("eventfd");
    // Started last, since run uses the wake descriptor and the other members as soon as it begins.
    thread = std::thread(&ethernet_device::run, this);
}

ethernet_device::~ethernet_device()
{
    // Set before the wake-up, so the loop finds it on waking; nothing reads the event, so a later
    // wait ends at once too.
    stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_fd, &one, sizeof one);
    thread.join();
    close(wake_fd);
}

std::vector<host_command> ethernet_device::commands() const
{
    std::lock_guard lock(mutex);
    return device.commands();
}

std::size_t ethernet_device::send_failures() const
{
    std::lock_guard lock(mutex);
    return failed_sends;
}

void ethernet_device::run()
{
    while (!stopping) {
        const auto bytes = socket.receive(wake_fd, poll_interval);
        if (!bytes)
            continue;
        if (const auto frame = parse_host_frame(*bytes))
            handle(*frame);
    }
}

void ethernet_device::handle(const ethernet_frame& frame)
{
    if (frame.destination != mac && frame.destination != broadcast_mac)
        return;
    const auto packet = stream.receive(frame);
    if (!packet)
        return;
    std::unique_lock lock(mutex);
    const auto reply = device.receive(*packet);
    lock.unlock();
    if (reply.empty())
        return;
    try {
        for (const auto& piece : stream.send(reply, mac, frame.source))
            socket.send(device_frame_bytes(piece));
    } catch (const std::system_error&) {
        // The rest of the reply is dropped, so a reply adds at most one failure however many
        // frames it had.
        lock.lock();
        ++failed_sends;
    }
}

} // namespace zar::devsim

#include "tests/support/link/in_process_driver.hpp"

#include <utility>

namespace zar::test_support {

in_process_driver::in_process_driver(zarorv::ReportFunction report, devsim::device_profile profile)
    : Driver(std::move(report)), device(std::move(profile))
{}

in_process_driver::~in_process_driver()
{
    stop_threads();
}

bool in_process_driver::open()
{
    if (opened || writer.joinable())
        return false;
    disconnected = false;
    {
        std::lock_guard guard(lock);
        pump = std::make_unique<devsim::reply_pump>([this](devsim::byte_view bytes) { deliver(bytes); });
    }
    writer = std::thread(&in_process_driver::write_loop, this);
    opened = true;
    return true;
}

bool in_process_driver::isOpen()
{
    return opened;
}

bool in_process_driver::close()
{
    if (!writer.joinable())
        return false;
    stop_threads();
    return true;
}

void in_process_driver::stop_threads()
{
    opened = false;
    if (!writer.joinable())
        return;
    closing = true;
    // An empty write wakes the writer, which then sees `closing`.
    pushWrite({});
    writer.join();
    std::unique_ptr<devsim::reply_pump> stopped;
    {
        std::lock_guard guard(lock);
        stopped = std::move(pump);
    }
    // Joined without the lock, which a delivery under way needs.
    stopped.reset();
    closing = false;
}

std::function<void(std::vector<zarorv::FoundDevice>&)> in_process_driver::getFindFunction()
{
    return [](std::vector<zarorv::FoundDevice>&) {};
}

void in_process_driver::set_faults(devsim::reply_faults faults)
{
    std::lock_guard guard(lock);
    device.faults = std::move(faults);
}

void in_process_driver::device_sends(devsim::byte_vector bytes)
{
    std::lock_guard guard(lock);
    if (pump)
        pump->send({{std::chrono::milliseconds{0}, std::move(bytes)}});
}

void in_process_driver::unplug()
{
    disconnected = true;
    opened = false;
    // As a transport that loses its device does, so a wait for bytes sees it at once.
    wakeRxWaiters();
}

std::vector<devsim::host_command> in_process_driver::commands() const
{
    std::lock_guard guard(lock);
    return device.device().commands();
}

devsim::device_state in_process_driver::state() const
{
    std::lock_guard guard(lock);
    return device.device().state();
}

std::vector<wire_record> in_process_driver::wire_log() const
{
    std::lock_guard guard(lock);
    return log;
}

void in_process_driver::write_loop()
{
    while (true) {
        WriteOperation operation;
        writeQueue.wait_dequeue(operation);
        if (closing)
            return;
        std::lock_guard guard(lock);
        log.push_back({false, operation.bytes, std::chrono::steady_clock::now()});
        auto pieces = device.receive(operation.bytes);
        if (!disconnected)
            pump->send(std::move(pieces));
        // A device that restarted is gone from this link; the host finds it again on a new one.
        if (device.device().restarted())
            unplug();
    }
}

void in_process_driver::deliver(devsim::byte_view bytes)
{
    {
        std::lock_guard guard(lock);
        log.push_back({true, devsim::byte_vector(bytes.begin(), bytes.end()), std::chrono::steady_clock::now()});
    }
    pushRx(bytes.data(), bytes.size());
}

} // namespace zar::test_support

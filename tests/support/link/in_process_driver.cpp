/*
 * Carries bytes between a host link and a simulated device without leaving the process. A write is
 * logged and answered by the device under `lock`, then its reply pieces go to the pump, whose
 * callback logs each piece and pushes it into the receive ring. `order` spans that whole exchange
 * and is taken before `lock`; the gate for held writes has a mutex of its own. The pump exists
 * from open to close, and a missing pump makes a write fail.
 */
#include "tests/support/link/in_process_driver.hpp"

#include <utility>

namespace zar::test_support {

in_process_driver::in_process_driver(zarorv::ReportFunction report, devsim::device_profile profile)
    : Driver(std::move(report)), device(std::move(profile))
{}

in_process_driver::~in_process_driver()
{
    // Stops the pump while the members and the receive ring that its callback uses still exist.
    stop_pump();
}

bool in_process_driver::open()
{
    std::lock_guard ordered(order);
    std::lock_guard guard(lock);
    if (pump)
        return false;
    disconnected = false;
    pump = std::make_unique<devsim::reply_pump>([this](devsim::byte_view bytes) { deliver(bytes); });
    opened = true;
    return true;
}

bool in_process_driver::isOpen()
{
    return opened;
}

bool in_process_driver::close()
{
    return stop_pump();
}

bool in_process_driver::stop_pump()
{
    opened = false;
    // Wakes a held write; if it gets `order` after the pump is taken below, it returns false.
    release_writes();
    std::unique_ptr<devsim::reply_pump> stopped;
    {
        std::lock_guard ordered(order);
        std::lock_guard guard(lock);
        stopped = std::move(pump);
    }
    const bool was_open = stopped != nullptr;
    // Joined without the locks, which a delivery under way needs.
    stopped.reset();
    return was_open;
}

bool in_process_driver::pushWrite(const std::vector<uint8_t>& bytes)
{
    // Waits before taking either lock, so a held write does not block a close or the device's own
    // sends.
    await_release();
    std::lock_guard ordered(order);
    std::vector<devsim::delivery> pieces;
    bool restarted = false;
    {
        std::lock_guard guard(lock);
        if (!pump)
            return false;
        log.push_back({false, bytes, std::chrono::steady_clock::now()});
        pieces = device.receive(bytes);
        restarted = device.device().restarted();
    }
    // `lock` is free again here because `deliver` takes it; `order` still keeps `stop_pump` from
    // taking the pump away. After an unplug the write is logged and the device gets it, but its
    // replies are dropped.
    if (!disconnected)
        pump->send_now(std::move(pieces));
    // A device that restarted is gone from this link; the host finds it again on a new one.
    if (restarted)
        unplug();
    return true;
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

void in_process_driver::hold_writes()
{
    std::lock_guard guard(gate_lock);
    writes_held = true;
}

void in_process_driver::release_writes()
{
    {
        std::lock_guard guard(gate_lock);
        writes_held = false;
    }
    gate_opened.notify_all();
}

void in_process_driver::await_release()
{
    std::unique_lock guard(gate_lock);
    gate_opened.wait(guard, [this] { return !writes_held; });
}

void in_process_driver::device_sends(devsim::byte_vector bytes)
{
    std::lock_guard ordered(order);
    if (pump)
        pump->send_now({{std::chrono::milliseconds{0}, std::move(bytes)}});
}

void in_process_driver::unplug()
{
    // The pump stays in place, so `open` returns false until a close has taken it.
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

std::optional<devsim::wil_gateway_state> in_process_driver::wil_state() const
{
    return device.device().wil_snapshot();
}

std::vector<wire_record> in_process_driver::wire_log() const
{
    std::lock_guard guard(lock);
    return log;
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

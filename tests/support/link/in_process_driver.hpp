#pragma once

#include "devsim/sim/faulty_device.hpp"
#include "devsim/sim/reply_pump.hpp"
#include "zarorv/link/driver.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zar::test_support {

// One crossing of the wire: what the host wrote, or a piece the device sent as it arrived.
struct wire_record {
    bool from_device = false;
    devsim::byte_vector bytes;
    std::chrono::steady_clock::time_point at;
};

// A transport to a simulated device in the same process: each write reaches the device on the
// writing thread, and the device's replies, spoiled as its faults say, come back through the
// receive ring. A reply due at once is in the ring before the write returns, so it never reaches
// the host after the host's wait for it has begun, however loaded the machine.
class in_process_driver : public zarorv::Driver {
public:
    in_process_driver(zarorv::ReportFunction report, devsim::device_profile profile);
    ~in_process_driver() override;

    bool open() override;
    bool isOpen() override;
    bool close() override;
    bool pushWrite(const std::vector<uint8_t>& bytes) override;
    // Finds nothing: the simulated device is reached only through this driver.
    std::function<void(std::vector<zarorv::FoundDevice>&)> getFindFunction() override;

    void set_faults(devsim::reply_faults faults);
    // What the waits for received bytes are timed by from now on; safe while the link reads.
    void use_rx_clock(std::shared_ptr<zarorv::Clock> clock) { useRxClock(std::move(clock)); }
    // Writes wait until `release_writes` (or a close), as on a device that takes no bytes for a
    // while; a test holds a step of the host that way as long as it needs.
    void hold_writes();
    void release_writes();
    // Bytes the device sends of its own accord, behind any reply still due.
    void device_sends(devsim::byte_vector bytes);
    // The device goes away: the link is disconnected and no longer open until closed and reopened.
    void unplug();

    std::vector<devsim::host_command> commands() const;
    // A copy of what the device keeps: its memories, clock, files and disks.
    devsim::device_state state() const;
    // What a wireless BMS gateway's managers keep; nothing for another device.
    std::optional<devsim::wil_gateway_state> wil_state() const;
    std::vector<wire_record> wire_log() const;

private:
    void deliver(devsim::byte_view bytes);
    void await_release();
    // Whether there was a pump to stop.
    bool stop_pump();

    // Held from a write reaching the device until its reply is handed on, so replies leave in the
    // order the device gave them; taken before `lock`.
    std::mutex order;
    mutable std::mutex lock;
    devsim::faulty_device device;
    std::vector<wire_record> log;
    std::atomic<bool> opened{false};
    std::unique_ptr<devsim::reply_pump> pump;
    std::mutex gate_lock;
    std::condition_variable gate_opened;
    bool writes_held = false;
};

} // namespace zar::test_support

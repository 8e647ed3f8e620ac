#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"
#include "devsim/sim/sim_clock.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zar::devsim {

// The part of a simulated device that outlives the links to it: every simulated device made from
// a profile that holds this object shares it, so a device the host restarted and found again still
// holds what was flashed. Any thread may use it.
class bootloader_device {
public:
    explicit bootloader_device(bootloader_memory initial = {}, std::shared_ptr<sim_clock> clock = sim_clock::steady());

    // Runs `f` on the memory with the lock held, for tests to set switches or read what it holds.
    template <class F>
    decltype(auto) with(F&& f)
    {
        std::lock_guard guard(lock);
        return std::forward<F>(f)(memory);
    }
    bootloader_memory snapshot() const;

    // Restarts the device into `mode`: every link to it is gone, a transfer under way is lost and
    // what the chips hold stays.
    void restart(device_mode mode);
    std::size_t restarts() const;
    // Whether the device answers the commands of its application now.
    bool answers_application() const;
    // `listed` with the versions of the chips flashed since, or the list a test put in its place.
    std::vector<component_version> reported_components(std::vector<component_version> listed) const;
    // Whether the last restart happened less than `span` ago.
    bool restarted_within(std::chrono::milliseconds span) const;

    // A request reached the device: a bootloader request starts a flash; any other but the
    // heartbeat's, while a flash runs, is counted.
    void note_request(bool for_bootloader, bool heartbeat);
    // A link to the device was made: one to its application after a flash ends the flash.
    void note_link();
    // The requests other than the bootloader's and the heartbeat's that reached the device while it
    // was being flashed, from the first bootloader request until it was found again.
    std::size_t requests_while_flashing() const;

private:
    mutable std::mutex lock;
    bool flashing = false;
    std::size_t stray_requests = 0;
    bootloader_memory memory;
    const std::shared_ptr<sim_clock> clock;
};

} // namespace zar::devsim

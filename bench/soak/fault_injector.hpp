#pragma once

#include "devsim/mobrel/shared_device.hpp"
#include "devsim/sim/simulated_device.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>

namespace zar::soak {

// How often each fault strikes a reply, out of 1000.
struct fault_rates {
    unsigned drop = 20;
    unsigned delay = 20;
    unsigned garbage = 20;
    // Bus frames streamed after a reply, as an open device sends them.
    unsigned frames = 300;
};

// Counts of the faults given so far.
struct fault_counts {
    std::atomic<std::uint64_t> dropped{0};
    std::atomic<std::uint64_t> delayed{0};
    std::atomic<std::uint64_t> garbled{0};
    std::atomic<std::uint64_t> frame_bursts{0};
};

// A simulated device behind the stand-in service whose answers go out through random faults:
// dropped, late, behind garbage, or followed by a burst of CAN frames.
class fault_injector {
public:
    fault_injector(devsim::device_profile profile, std::uint32_t seed, fault_rates rates = {});

    devsim::served_device served();
    const fault_counts& counts() const { return counts_; }

private:
    devsim::byte_vector answer(devsim::byte_view bytes);
    bool strikes(unsigned rate);

    devsim::simulated_device device;
    fault_rates rates;
    fault_counts counts_;
    std::mutex lock;
    std::mt19937 random;
};

} // namespace zar::soak

#pragma once

#include "devsim/wire/byte_order.hpp"

#include <chrono>
#include <cstdint>
#include <random>

namespace zar::devsim {

// How often each fault strikes a reply by chance, out of 1000; one seed gives the same choices.
struct chance_faults {
    unsigned drop = 0;
    // 50 to 300 ms late; the replies after it wait behind it.
    unsigned delay = 0;
    // Behind 1 to 64 random bytes.
    unsigned garbage = 0;
    // Followed by a burst of CAN frames, as an open device streams them.
    unsigned frame_burst = 0;
    std::uint32_t seed = 1;

    bool any() const { return drop + delay + garbage + frame_burst > 0; }
};

// How many times each fault struck.
struct fault_tally {
    std::uint64_t dropped = 0;
    std::uint64_t delayed = 0;
    std::uint64_t garbled = 0;
    std::uint64_t frame_bursts = 0;
};

// Throws the dice for each reply, one fault after the other, and counts what struck.
class fault_dice {
public:
    explicit fault_dice(chance_faults rates);

    bool drops();
    // Zero unless the reply is late.
    std::chrono::milliseconds delay();
    // Empty unless the reply goes out behind garbage.
    byte_vector garbage();
    // Empty unless frames follow the reply.
    byte_vector frame_burst();

    const fault_tally& tally() const { return tally_; }

private:
    bool strikes(unsigned rate);

    chance_faults rates;
    std::mt19937 random;
    fault_tally tally_;
};

} // namespace zar::devsim

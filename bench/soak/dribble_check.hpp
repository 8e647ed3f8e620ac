#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

namespace zar::soak {

// A device that sends each byte 10 ms after the one before: its serial number reply, a long packet
// of 43 bytes, takes over 400 ms to arrive. The read thread's CPU time meanwhile shows whether it
// sleeps between the bytes or spins on the partial packet.
class dribble_check {
public:
    // Opens a link to the one device of the service at `port`, asks its serial number and closes.
    void run(std::uint16_t port);
    void print(std::ostream& out) const;

private:
    std::uint64_t runs = 0;
    std::uint64_t answered = 0;
    std::chrono::nanoseconds cpu{0};
    std::chrono::nanoseconds most_cpu{0};
    std::chrono::nanoseconds wall{0};
};

} // namespace zar::soak

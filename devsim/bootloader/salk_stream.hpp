#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <functional>

namespace zar::devsim {

// One frame a host wrote to a SALK bootloader: AA, the chip id, 00, the 16-bit body length, and
// the body (the command, its data and any parity byte).
struct salk_frame {
    std::uint8_t chip = 0;
    byte_vector body;
};

// Takes the SALK bootloader frames out of what a host writes and passes every other byte on to
// the packet parser. A frame starts at a sync byte followed by a SALK chip id and a zero, where
// the packet parser sits between packets; what such a frame holds never reaches the packet parser.
class salk_stream {
public:
    struct sinks {
        std::function<bool(std::uint8_t)> is_salk_chip;
        // Whether the packet parser holds no packet begun.
        std::function<bool()> packets_idle;
        std::function<void(byte_view)> packet_bytes;
        std::function<void(salk_frame)> frame;
    };

    void feed(byte_view bytes, const sinks& to);

private:
    enum class start { need_more, frame, packet };

    start classify(byte_view rest, const sinks& to) const;

    // Bytes not yet passed on: a frame's head that cannot be told yet, or a frame begun.
    byte_vector pending;
};

} // namespace zar::devsim

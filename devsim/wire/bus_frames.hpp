#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>

// The receive records a device writes for the frames it sees on its buses.
namespace zar::devsim {

struct can_bus_frame {
    std::uint32_t id = 0; // 11 bits, or 29 with `extended`
    bool extended = false;
    bool remote = false;
    bool fd = false;
    bool bit_rate_switch = false;
    std::uint8_t dlc = 0; // the code on the wire; the data holds as many bytes as it stands for
    byte_vector data;
    bool transmitted = false;
    std::uint16_t description = 0;
    std::uint64_t timestamp = 0; // 60 bits
};

struct ethernet_bus_frame {
    byte_vector data;
    std::optional<std::uint32_t> fcs;
    bool transmitted = false;
    std::uint16_t description = 0;
    std::uint64_t timestamp = 0; // 60 bits
};

// The bytes a CAN FD code stands for (a classic frame carries at most 8).
std::size_t can_fd_bytes(std::uint8_t dlc);

// 24 bytes, and for a CAN FD frame of more than 8 bytes 4 more before the rest of the data.
byte_vector can_record(const can_bus_frame& frame);

// 28 header bytes, the data and the FCS when there is one.
byte_vector ethernet_record(const ethernet_bus_frame& frame);

} // namespace zar::devsim

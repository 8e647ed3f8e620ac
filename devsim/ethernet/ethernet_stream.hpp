#pragma once

#include "devsim/ethernet/ethernet_frame.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::devsim {

// The device's byte stream in frames: the pieces of one host packet are joined again, and what
// the device sends is cut into pieces of at most 1490 bytes under one packet number.
class ethernet_stream {
public:
    // The host's bytes once a frame completes them; a piece out of order ends the packet it broke.
    std::optional<byte_vector> receive(const ethernet_frame& frame);
    std::vector<ethernet_frame> send(byte_view bytes, const mac_address& from, const mac_address& to);

private:
    std::optional<std::uint16_t> assembling;
    byte_vector assembled;
    std::uint16_t next_sequence = 0;
};

} // namespace zar::devsim

#pragma once

#include "devsim/wire/bus_frames.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// Bus traffic a simulated device streams to the host, for benchmarks and soak runs.
namespace zar::devsim {

// `count` CAN and CAN FD frames of every length, standard and extended, the same for each seed.
std::vector<can_bus_frame> sample_can_frames(std::size_t count, std::uint32_t seed);

// `count` Ethernet frames of 60 to 1514 bytes, some with an FCS, the same for each seed.
std::vector<ethernet_bus_frame> sample_ethernet_frames(std::size_t count, std::uint32_t seed);

// The device packets of the frames, back to back, as the device sends them on `net_id`.
byte_vector stream_of(std::uint16_t net_id, const std::vector<can_bus_frame>& frames);
byte_vector stream_of(std::uint16_t net_id, const std::vector<ethernet_bus_frame>& frames);

} // namespace zar::devsim

#pragma once

#include "zarorv/network/network.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// One framed unit: its network and its payload without sync byte, header, checksum or pad.
struct Packet {
    Network network;
    std::vector<uint8_t> data;
};

} // namespace zarorv

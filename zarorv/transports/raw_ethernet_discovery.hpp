#pragma once

#include "zarorv/transports/mac_address.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zarorv {

// The broadcast frame that asks every device on an adapter for its serial number (command 0xA1).
std::vector<uint8_t> discoveryRequest(const MacAddress& adapterMac);

struct DiscoveryAnswer {
    std::string serial;
    MacAddress device{};

    bool operator==(const DiscoveryAnswer&) const = default;
};

// The serial numbers a received frame answers with, each with the MAC address it came from;
// frames of any other kind, and serials that are not six characters long, give none.
std::vector<DiscoveryAnswer> readDiscoveryAnswers(std::span<const uint8_t> frameBytes, const MacAddress& adapterMac);

} // namespace zarorv

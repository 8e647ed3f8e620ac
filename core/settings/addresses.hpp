#pragma once

#include <array>
#include <cstdint>

namespace zar::core {

// An IPv4 address as stored in a settings block: the first group of the dotted text first.
struct ipv4_address {
    std::array<std::uint8_t, 4> bytes;
    bool operator==(const ipv4_address&) const = default;
};

// A MAC address as stored in a settings block: the first pair of the text first.
struct mac_address {
    std::array<std::uint8_t, 6> bytes;
    bool operator==(const mac_address&) const = default;
};

static_assert(sizeof(ipv4_address) == 4 && alignof(ipv4_address) == 1);
static_assert(sizeof(mac_address) == 6 && alignof(mac_address) == 1);

} // namespace zar::core

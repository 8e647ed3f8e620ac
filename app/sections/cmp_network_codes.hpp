#pragma once

#include "core/network/cm_net.hpp"

#include <QString>
#include <cstdint>
#include <unordered_map>

namespace zar::zel {

// The capture-module code of each network that has one: the class in the high byte, the instance
// counted from 1 in the low byte.
extern const std::unordered_map<core::cm_net, std::uint16_t> cmp_network_codes;

// "DW CAN 01 (0x0001)": the network's name with its code, or the name alone without one.
QString cmp_network_label(core::cm_net net);

} // namespace zar::zel

#pragma once

#include "core/network/cm_net.hpp"

#include <vector>

namespace zar::zel {

// Ethernet 01, AE 01 and MDIO 01: the networks of the Tesk-Lusk 2 and Lusk 3.
const std::vector<core::cm_net>& lusk_networks();

} // namespace zar::zel

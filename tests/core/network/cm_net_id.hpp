#pragma once

#include "core/network/cm_net.hpp"

namespace zar::core::network_tests {

// The network of a raw number, also one that names no network.
inline cm_net id(int n)
{
    return static_cast<cm_net>(n);
}

} // namespace zar::core::network_tests

#pragma once

#include "zarorv/device/device.hpp"

#include <memory>
#include <mutex>

namespace zar::core {

// The lock that keeps whole manager sequences on one gateway apart, shared by every caller of that
// library device. The gateway keeps one connection per network: a second caller's connect would
// re-point the first one's ports, and its disconnect would close the first one's connection, while
// each single exchange still takes its turn. A null device gets a lock of its own.
std::shared_ptr<std::mutex> wil_sequence_lock(const std::shared_ptr<zarorv::Device>& device);

} // namespace zar::core

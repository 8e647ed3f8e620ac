#pragma once

#include "devsim/wire/byte_order.hpp"

#include <chrono>

namespace zar::devsim {

// A piece of what the device sends, due `pause` after the piece before it (or after the device
// answered, when that is later).
struct delivery {
    std::chrono::milliseconds pause{0};
    byte_vector bytes;

    bool operator==(const delivery&) const = default;
};

} // namespace zar::devsim

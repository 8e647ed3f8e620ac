#pragma once

#include <atomic>
#include <cstdint>

namespace zarorv {

// Hands out live-data handles: 1, 2, ... up to 0xFFFFFFFE, then reports 0x2043 and starts again
// at 1. Safe to call from any thread.
class LiveDataHandles {
public:
    static constexpr uint32_t lastHandle = 0xFFFFFFFE;

    // `last` is the handle handed out most recently, 0 for none.
    explicit LiveDataHandles(uint32_t last = 0) : last(last) {}

    // The one counter every live-data request of the process draws from.
    static LiveDataHandles& process();

    uint32_t next();

private:
    std::atomic<uint32_t> last;
};

} // namespace zarorv

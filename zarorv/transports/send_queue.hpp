#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv {

// Frames gathered for one batch of transmission, up to a fixed number of bytes.
class SendQueue {
public:
    static constexpr size_t capacity = 128000;

    // False, keeping nothing, when the frame does not fit.
    bool queue(std::vector<uint8_t> frame);
    void clear();

    bool empty() const { return queued.empty(); }
    size_t length() const { return queuedBytes; }
    size_t freeBytes() const { return capacity - queuedBytes; }
    const std::vector<std::vector<uint8_t>>& frames() const { return queued; }

private:
    std::vector<std::vector<uint8_t>> queued;
    size_t queuedBytes = 0;
};

} // namespace zarorv

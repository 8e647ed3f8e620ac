#pragma once

#include "zarorv/events/api_event.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

// How the read and write drivers walk a transfer block by block.
namespace zarorv::Disk {

// One aligned block of a transfer: its number, and the part of it the transfer covers.
struct Block {
    uint64_t index = 0; // counted from 0 within the transfer
    uint64_t number = 0;
    uint64_t start = 0;
    uint64_t length = 0;

    // The aligned transfer of this block must deliver this many bytes.
    uint64_t needed() const { return start + length; }

    bool operator==(const Block&) const = default;
};

// Calls `visit` with each block that covers [pos, pos + amount), in order, until it returns false.
template <class Visit>
void forEachBlock(uint64_t pos, uint64_t amount, uint64_t blockSize, Visit&& visit)
{
    uint64_t start = pos % blockSize;
    for (uint64_t index = 0, number = pos / blockSize; amount > 0; ++index, ++number) {
        const uint64_t length = std::min(amount, blockSize - start);
        if (!visit(Block{index, number, start, length}))
            return;
        amount -= length;
        start = 0;
    }
}

// The event for a block whose aligned transfer fell short: the time budget used up, the first
// block without any data, or any other shortfall.
inline APIEvent::Type blockFailure(std::chrono::milliseconds timeLeft, const Block& block,
                                   std::optional<uint64_t> result)
{
    if (timeLeft.count() < 0)
        return APIEvent::Type::Timeout;
    if (block.index == 0 && result.value_or(0) == 0)
        return APIEvent::Type::ParameterOutOfRange;
    return APIEvent::Type::EndOfDiskReached;
}

// Whole milliseconds since `start`.
inline std::chrono::milliseconds elapsedSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace zarorv::Disk

/*
 * Gives access to a run of ring bytes that may continue from the end of the storage at its
 * beginning, handling the two pieces in turn.
 */
#include "zarorv/link/ring_view.hpp"

#include <algorithm>
#include <cstring>

namespace zarorv {

size_t RingView::inOnePiece(size_t offset, size_t length) const
{
    return std::min(length, mask + 1 - index(offset));
}

// The result points into the ring or into `scratch`, so it must not be used after the bytes are
// consumed or `scratch` is gone.
const uint8_t* RingView::bytes(size_t offset, size_t length, uint8_t* scratch) const
{
    const uint8_t* start = storage + index(offset);
    const size_t first = inOnePiece(offset, length);
    if (first == length)
        return start;
    std::memcpy(scratch, start, first);
    std::memcpy(scratch + first, storage, length - first);
    return scratch;
}

void RingView::copyTo(std::vector<uint8_t>& out, size_t offset, size_t length) const
{
    const uint8_t* start = storage + index(offset);
    const size_t first = inOnePiece(offset, length);
    out.assign(start, start + first);
    out.insert(out.end(), storage, storage + (length - first));
}

bool RingView::dropUntil(uint8_t byte)
{
    while (readable > 0) {
        const size_t piece = inOnePiece(0, readable);
        const uint8_t* start = storage + index(0);
        const auto* found = static_cast<const uint8_t*>(std::memchr(start, byte, piece));
        if (found) {
            pop(static_cast<size_t>(found - start));
            return true;
        }
        // With mask 7, cursor 6 and 5 readable bytes, this drops 2, and the next pass searches the
        // other 3 from index 0.
        pop(piece);
    }
    return false;
}

} // namespace zarorv

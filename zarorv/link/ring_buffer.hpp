#pragma once

#include "zarorv/link/ring_view.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// A fixed single-producer single-consumer byte ring. The cursors count bytes since creation and
// only their masked values index the storage; writes go in whole or not at all.
class RingBuffer {
public:
    // The capacity is `size` rounded up to a power of two (at least 1, at most 2^63).
    explicit RingBuffer(size_t size);

    size_t capacity() const { return mask + 1; }
    // The readable byte count.
    size_t size() const;
    // Every byte written since creation; a consumer that remembers it can tell new bytes from a
    // partial packet it left unread.
    uint64_t written() const { return writeCursor.load(std::memory_order_acquire); }

    // Readable byte `index`; throws std::runtime_error when there is no such byte.
    uint8_t& at(size_t index);
    const uint8_t& at(size_t index) const;
    // Copies `length` readable bytes from `offset` on without consuming them; false, copying
    // nothing, unless offset is below the readable count and offset + length does not exceed it.
    bool read(uint8_t* dest, size_t offset, size_t length) const;

    // Consumer side: throw std::runtime_error "RingBuffer: Underflow" when too few bytes are readable.
    void pop(size_t count);
    void popFront();
    void clear();
    // Consumer side: the readable bytes as they are now, and the move of the read cursor past
    // everything the view popped.
    RingView view() const;
    void consume(const RingView& view);

    // Producer side: false, writing nothing, when the data does not fit.
    bool write(const uint8_t* data, size_t length);
    bool write(const std::vector<uint8_t>& data);

private:
    size_t index(uint64_t cursor) const { return static_cast<size_t>(cursor) & mask; }
    // Where readable byte `position` lies in the storage; throws when there is no such byte.
    size_t storageIndex(size_t position) const;

    std::atomic<uint64_t> readCursor{0};
    std::atomic<uint64_t> writeCursor{0};
    const size_t mask;
    const std::unique_ptr<uint8_t[]> buffer;
};

} // namespace zarorv

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv {

// The consumer's look at a ring's readable bytes, taken with one load of each cursor: bytes are
// read in place and popped locally, and the ring's read cursor moves once when the view is consumed.
// Callers check size() before they look at a byte.
class RingView {
public:
    RingView(const uint8_t* storage, size_t mask, uint64_t readCursor, size_t readable)
        : storage(storage), mask(mask), cursor(readCursor), readable(readable)
    {}

    size_t size() const { return readable; }
    uint64_t readCursor() const { return cursor; }

    uint8_t at(size_t offset) const { return storage[index(offset)]; }
    // `length` bytes from `offset` on: in place when they lie in one piece, else copied to `scratch`.
    const uint8_t* bytes(size_t offset, size_t length, uint8_t* scratch) const;
    // Replaces `out` with `length` bytes from `offset` on, reusing its capacity.
    void copyTo(std::vector<uint8_t>& out, size_t offset, size_t length) const;
    // Pops the bytes before the first `byte`, or every byte when there is none; whether one was found.
    bool dropUntil(uint8_t byte);

    void pop(size_t count)
    {
        cursor += count;
        readable -= count;
    }

private:
    size_t index(size_t offset) const { return static_cast<size_t>(cursor + offset) & mask; }
    // How many bytes from `offset` on lie in one piece of the storage, at most `length`.
    size_t inOnePiece(size_t offset, size_t length) const;

    const uint8_t* storage;
    size_t mask;
    uint64_t cursor;
    size_t readable;
};

} // namespace zarorv

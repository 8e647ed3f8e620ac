/*
 * Moves bytes from one producer thread to one consumer thread without a lock. A write copies its
 * data into the storage first and then publishes it by a release store of the write cursor; the
 * consumer's acquire load of that cursor makes the bytes visible. Room comes back the same way
 * through the read cursor, moved by pop, clear or consume.
 */
#include "zarorv/link/ring_buffer.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zarorv {
namespace {

constexpr size_t largestCapacity = size_t{1} << (std::numeric_limits<size_t>::digits - 1);

// std::bit_ceil is undefined when the result does not fit, so larger sizes are capped first. A
// size of 1000 gives 1024 and thus the mask 1023; 0 gives 1.
size_t roundedCapacity(size_t size)
{
    return size > largestCapacity ? largestCapacity : std::bit_ceil(std::max<size_t>(size, 1));
}

} // namespace

RingBuffer::RingBuffer(size_t size) : mask(roundedCapacity(size) - 1), buffer(new uint8_t[mask + 1]) {}

size_t RingBuffer::size() const
{
    // The read cursor first: the write cursor only grows, so the difference never goes negative.
    const uint64_t read = readCursor.load(std::memory_order_acquire);
    return static_cast<size_t>(writeCursor.load(std::memory_order_acquire) - read);
}

size_t RingBuffer::storageIndex(size_t position) const
{
    if (position >= size())
        throw std::runtime_error("RingBuffer: Index out of range");
    return index(readCursor.load(std::memory_order_relaxed) + position);
}

uint8_t& RingBuffer::at(size_t position)
{
    return buffer[storageIndex(position)];
}

const uint8_t& RingBuffer::at(size_t position) const
{
    return buffer[storageIndex(position)];
}

bool RingBuffer::read(uint8_t* dest, size_t offset, size_t length) const
{
    const size_t readable = size();
    // Subtracting avoids the overflow that offset + length could have. With 10 readable bytes and
    // offset 8, a length of 3 exceeds the remaining 2 and is refused.
    if (offset >= readable || length > readable - offset)
        return false;
    if (length == 0)
        return true;
    const size_t start = index(readCursor.load(std::memory_order_relaxed) + offset);
    const size_t first = std::min(length, capacity() - start);
    std::memcpy(dest, buffer.get() + start, first);
    std::memcpy(dest + first, buffer.get(), length - first);
    return true;
}

void RingBuffer::pop(size_t count)
{
    if (count > size())
        throw std::runtime_error("RingBuffer: Underflow");
    readCursor.fetch_add(count, std::memory_order_release);
}

void RingBuffer::popFront()
{
    pop(1);
}

void RingBuffer::clear()
{
    readCursor.store(writeCursor.load(std::memory_order_acquire), std::memory_order_release);
}

RingView RingBuffer::view() const
{
    const uint64_t read = readCursor.load(std::memory_order_relaxed);
    const auto readable = static_cast<size_t>(writeCursor.load(std::memory_order_acquire) - read);
    return RingView(buffer.get(), mask, read, readable);
}

// Stores the view's absolute position, so no pop or clear may come between view() and this call:
// the cursor would move back over bytes already dropped.
void RingBuffer::consume(const RingView& view)
{
    readCursor.store(view.readCursor(), std::memory_order_release);
}

bool RingBuffer::write(const uint8_t* data, size_t length)
{
    const uint64_t write = writeCursor.load(std::memory_order_relaxed);
    const size_t readable = static_cast<size_t>(write - readCursor.load(std::memory_order_acquire));
    if (length > capacity() - readable)
        return false;
    // An empty vector may hand over a null pointer, which memcpy must not get even for zero bytes.
    if (length == 0)
        return true;
    const size_t start = index(write);
    // With capacity 8 and start 6, five bytes go in as two at the end and three at the beginning.
    const size_t first = std::min(length, capacity() - start);
    std::memcpy(buffer.get() + start, data, first);
    std::memcpy(buffer.get(), data + first, length - first);
    writeCursor.store(write + length, std::memory_order_release);
    return true;
}

bool RingBuffer::write(const std::vector<uint8_t>& data)
{
    return write(data.data(), data.size());
}

} // namespace zarorv

/*
 * Pins down the behaviour of RingBuffer that its users depend on. A write takes all its bytes or
 * none, a read copies without consuming, and a separate `pop`, `popFront` or `clear` frees the
 * space. Most tests use one thread and probe capacity, wrap-around and limits; the last runs one
 * writer against one reader with no lock around the ring.
 */
#include "zarorv/link/ring_buffer.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

std::vector<uint8_t> sequence(size_t length, uint8_t first = 0)
{
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// Only std::runtime_error is turned into text; an exception of another type escapes and fails the
// test.
template <typename Operation>
std::string thrownText(Operation operation)
{
    try {
        operation();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(RingBuffer, roundsTheCapacityUpToAPowerOfTwo)
{
    const std::vector<std::pair<size_t, size_t>> cases = {
        {0, 1}, {1, 1}, {2, 2}, {3, 4}, {1000, 1024}, {1024, 1024}, {524288, 524288}, {524289, 1048576},
    };
    for (const auto& [requested, capacity] : cases)
        EXPECT_EQ(RingBuffer(requested).capacity(), capacity) << requested;
}

TEST(RingBuffer, writesAllOrNothing)
{
    RingBuffer ring(1000);
    ASSERT_TRUE(ring.write(sequence(1000)));
    // 1000 is rounded up to 1024, so 24 bytes are free: 25 are refused whole, and 24 then fill the
    // ring to its last byte.
    EXPECT_FALSE(ring.write(sequence(25)));
    EXPECT_EQ(ring.size(), 1000u);
    EXPECT_TRUE(ring.write(sequence(24)));
    EXPECT_EQ(ring.size(), 1024u);
    EXPECT_FALSE(ring.write(sequence(1)));
    EXPECT_TRUE(ring.write(std::vector<uint8_t>{})); // nothing to write always fits
}

TEST(RingBuffer, wrapsAroundTheEndOfItsStorage)
{
    RingBuffer ring(1024);
    ASSERT_TRUE(ring.write(sequence(1020)));
    ring.pop(1020);
    const auto data = sequence(10, 100);
    ASSERT_TRUE(ring.write(data)); // 4 bytes at the end, 6 at the start

    std::vector<uint8_t> out(10);
    ASSERT_TRUE(ring.read(out.data(), 0, 10));
    EXPECT_EQ(out, data);
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(ring.at(i), data[i]);
    std::vector<uint8_t> middle(4);
    // Offset 3 is storage position 1020 + 3 = 1023, the last one, so this read crosses the end as
    // well.
    ASSERT_TRUE(ring.read(middle.data(), 3, 4));
    EXPECT_EQ(middle, (std::vector<uint8_t>{103, 104, 105, 106}));

    // The rest of the storage is free again, and no more.
    EXPECT_TRUE(ring.write(sequence(1014)));
    EXPECT_FALSE(ring.write(sequence(1)));
    ring.pop(10);
    EXPECT_EQ(ring.at(0), 0);
    // As a byte, 1013 wraps to 245, which is also what `sequence` puts at that index.
    EXPECT_EQ(ring.at(1013), static_cast<uint8_t>(1013));
}

TEST(RingBuffer, readDoesNotConsume)
{
    RingBuffer ring(16);
    ASSERT_TRUE(ring.write(sequence(5)));
    std::vector<uint8_t> out(5);
    ASSERT_TRUE(ring.read(out.data(), 0, 5));
    EXPECT_EQ(ring.size(), 5u);
    ring.at(0) = 42; // at gives the byte in place
    ASSERT_TRUE(ring.read(out.data(), 0, 1));
    EXPECT_EQ(out[0], 42);
}

TEST(RingBuffer, refusesReadsPastTheReadableData)
{
    struct Case {
        size_t offset;
        size_t length;
        bool ok;
    };
    // The offset must lie inside the data even when nothing is to be copied: with 5 bytes stored,
    // {4, 0} passes and {5, 0} does not. In {1, SIZE_MAX} the sum overflows to 0, so a check of
    // offset + length alone would let it through.
    const std::vector<Case> cases = {
        {0, 0, true},  {0, 5, true},  {4, 1, true},  {4, 0, true},         {0, 6, false},
        {4, 2, false}, {5, 0, false}, {6, 0, false}, {1, SIZE_MAX, false},
    };
    RingBuffer ring(16);
    ASSERT_TRUE(ring.write(sequence(5)));
    for (const auto& c : cases) {
        std::vector<uint8_t> out(8, 0xEE);
        EXPECT_EQ(ring.read(out.data(), c.offset, c.length), c.ok) << c.offset << '+' << c.length;
        if (!c.ok) {
            EXPECT_EQ(out, std::vector<uint8_t>(8, 0xEE)) << "copied although refused";
        }
    }
    RingBuffer empty(16);
    uint8_t byte = 0;
    EXPECT_FALSE(empty.read(&byte, 0, 0));
}

TEST(RingBuffer, throwsExactTextsPastTheReadableData)
{
    RingBuffer ring(16);
    ASSERT_TRUE(ring.write(sequence(3)));
    EXPECT_EQ(thrownText([&] { ring.at(3); }), "RingBuffer: Index out of range");
    // The const reference selects the const overload of `at`, which must throw the same text.
    const RingBuffer& constant = ring;
    EXPECT_EQ(thrownText([&] { constant.at(3); }), "RingBuffer: Index out of range");
    EXPECT_EQ(thrownText([&] { ring.pop(4); }), "RingBuffer: Underflow");
    EXPECT_EQ(ring.size(), 3u); // the failed pop consumed nothing
    ring.pop(3);
    EXPECT_EQ(thrownText([&] { ring.popFront(); }), "RingBuffer: Underflow");
    EXPECT_EQ(thrownText([&] { ring.at(0); }), "RingBuffer: Index out of range");
}

TEST(RingBuffer, popFrontAndClearConsume)
{
    RingBuffer ring(16);
    ASSERT_TRUE(ring.write(sequence(4)));
    ring.popFront();
    EXPECT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring.at(0), 1);
    ring.clear();
    EXPECT_EQ(ring.size(), 0u);
    EXPECT_TRUE(ring.write(sequence(16)));
}

TEST(RingBuffer, carriesBytesInOrderFromOneThreadToAnother)
{
    constexpr size_t total = 1 << 20;
    RingBuffer ring(64);
    std::thread producer([&] {
        size_t sent = 0;
        size_t chunk = 1;
        while (sent < total) {
            const size_t length = std::min(chunk, total - sent);
            // The values depend on the stream position alone, so a refused write is retried with
            // the right bytes although `chunk` has changed. 251 shares no factor with the ring's
            // 64, so data shifted by one ring length is noticed.
            std::vector<uint8_t> bytes(length);
            for (size_t i = 0; i < length; ++i)
                bytes[i] = static_cast<uint8_t>((sent + i) % 251);
            if (ring.write(bytes))
                sent += length;
            else
                std::this_thread::yield();
            // Lengths run from 1 to 61 and start over. Each one fits an empty ring of 64, so the
            // producer cannot get stuck, and the changing lengths move the point where writes
            // wrap.
            chunk = chunk % 61 + 1;
        }
    });
    size_t received = 0;
    bool inOrder = true;
    std::vector<uint8_t> out(64);
    while (received < total) {
        // Only this thread removes bytes, so the count cannot shrink before the read; bytes that
        // arrive later wait for the next round.
        const size_t available = ring.size();
        if (available == 0) {
            std::this_thread::yield();
            continue;
        }
        EXPECT_TRUE(ring.read(out.data(), 0, available));
        for (size_t i = 0; i < available; ++i)
            inOrder = inOrder && out[i] == static_cast<uint8_t>((received + i) % 251);
        // Popping comes after the copy because the producer may overwrite the freed space at once.
        ring.pop(available);
        received += available;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.size(), 0u);
}

} // namespace
} // namespace zarorv

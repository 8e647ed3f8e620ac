/*
 * Checks read_bits and write_bits, which move up to 64 bits between a number and a byte block at
 * any start bit. Bits count from the lowest of each byte, and the first bit of a run is the lowest
 * of the value. Both functions take the bit and byte position by reference and advance it past the
 * run. Fixed tables pin down exact results, then a sweep writes, rewinds the position and reads
 * back.
 */
#include "core/settings/bits/bit_io.hpp"
#include "tests/support/core/settings/block_edits.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::bit_at;
using bytes = std::vector<std::uint8_t>;

struct bit_read_case {
    bytes data;
    std::uint8_t bit;
    std::uint64_t byte;
    std::uint8_t width;
    std::uint64_t expected;
    // The end position is normalised: a run that stops at a byte boundary ends at bit 0 of the
    // next byte, not at bit 8.
    std::uint8_t end_bit;
    std::uint64_t end_byte;
};

TEST(read_bits, takes_runs_within_and_across_bytes_and_moves_the_cursor)
{
    // In the third case, bits 5 to 7 of 0xFF give 7 and the low seven bits of 0x03 add 3 << 3,
    // making 0x1F. A 64-bit run that starts inside a byte touches nine bytes. A width of 0 gives 0
    // and leaves the position alone.
    const std::vector<bit_read_case> cases = {
        {{0xA5}, 0, 0, 3, 5, 3, 0},
        {{0xA5}, 4, 0, 4, 10, 0, 1},
        {{0xFF, 0x03}, 5, 0, 10, 0x1F, 7, 1},
        {{0x80}, 7, 0, 1, 1, 0, 1},
        {{0x34, 0x12}, 0, 0, 16, 0x1234, 0, 2},
        // 11 bits from the top bit of byte 0 through byte 1 into byte 2.
        {{0x80, 0xC3, 0x06}, 7, 0, 11, 0x587, 2, 2},
        {{0x00, 0x00, 0xF0}, 4, 2, 4, 0xF, 0, 3},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, 0, 0, 64, 0xEFCDAB8967452301, 0, 8},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 3, 0, 64, 0xFFFFFFFFFFFFFFFF, 3, 8},
        {{0x08, 0, 0, 0, 0, 0, 0, 0, 0x04}, 3, 0, 64, 0x8000000000000001, 3, 8},
        {{0xFF}, 2, 0, 0, 0, 2, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto& c = cases[i];
        std::uint8_t bit = c.bit;
        std::uint64_t byte = c.byte;
        EXPECT_EQ(read_bits(c.data.data(), bit, byte, c.width), c.expected);
        EXPECT_EQ(bit, c.end_bit);
        EXPECT_EQ(byte, c.end_byte);
    }
}

struct bit_write_case {
    bytes before;
    std::uint8_t bit;
    std::uint64_t byte;
    std::uint8_t width;
    std::uint64_t value;
    bytes after;
    std::uint8_t end_bit;
    std::uint64_t end_byte;
};

TEST(write_bits, changes_only_the_run_and_moves_the_cursor)
{
    // The first case clears the top four bits of byte 0 and the low two of byte 1, giving 0x0F and
    // 0xFC. Runs of zeros over set bits show that old bits are cleared and not just combined with
    // the new ones.
    const std::vector<bit_write_case> cases = {
        {{0xFF, 0xFF}, 4, 0, 6, 0, {0x0F, 0xFC}, 2, 1},
        {{0x00}, 0, 0, 3, 5, {0x05}, 3, 0},
        // Only the low width bits of the value are stored.
        {{0x00}, 1, 0, 2, 7, {0x06}, 3, 0},
        {{0x7F}, 7, 0, 1, 1, {0xFF}, 0, 1},
        {{0xAA, 0xAA, 0xAA}, 7, 0, 11, 0, {0x2A, 0x00, 0xA8}, 2, 2},
        {{0x00, 0x00, 0x00}, 7, 0, 11, 0x7FF, {0x80, 0xFF, 0x03}, 2, 2},
        {bytes(8, 0x00), 0, 0, 64, 0xEFCDAB8967452301, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, 0, 8},
        {bytes(9, 0x00), 3, 0, 64, 0xFFFFFFFFFFFFFFFF, {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 3, 8},
        {bytes(9, 0xFF), 3, 0, 64, 0, {0x07, 0, 0, 0, 0, 0, 0, 0, 0xF8}, 3, 8},
        {{0x5A}, 2, 0, 0, 0xFF, {0x5A}, 2, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto& c = cases[i];
        bytes data = c.before;
        std::uint8_t bit = c.bit;
        std::uint64_t byte = c.byte;
        write_bits(data.data(), bit, byte, c.width, c.value);
        EXPECT_EQ(data, c.after);
        EXPECT_EQ(bit, c.end_bit);
        EXPECT_EQ(byte, c.end_byte);
    }
}

// Every start bit and width over a patterned block: the run reads back what was written and no
// bit outside the run changes.
TEST(write_bits, round_trips_every_start_and_width_leaving_other_bits)
{
    const std::uint64_t pattern = 0x9E3779B97F4A7C15;
    for (unsigned start = 0; start < 16; ++start) {
        for (unsigned width = 1; width <= 64; ++width) {
            SCOPED_TRACE("start " + std::to_string(start) + " width " + std::to_string(width));
            // The furthest run starts at bit 15 and is 64 wide, ending at bit 79. Eleven bytes
            // hold 88 bits, so at least nine remain behind every run to reveal a write that goes
            // too far.
            bytes before(11);
            for (std::size_t i = 0; i < before.size(); ++i)
                before[i] = static_cast<std::uint8_t>(0xC3 ^ (i * 37));
            bytes data = before;
            std::uint8_t bit = start % 8;
            std::uint64_t byte = start / 8;
            write_bits(data.data(), bit, byte, static_cast<std::uint8_t>(width), pattern);
            EXPECT_EQ(byte * 8 + bit, start + width);

            // The write moved the position, so it is set back to the start of the run before
            // reading.
            bit = start % 8;
            byte = start / 8;
            // Width 64 is handled apart because shifting a 64-bit number by 64 is undefined.
            const std::uint64_t mask = width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
            EXPECT_EQ(read_bits(data.data(), bit, byte, static_cast<std::uint8_t>(width)), pattern & mask);
            for (unsigned i = 0; i < before.size() * 8; ++i) {
                if (i < start || i >= start + width) {
                    ASSERT_EQ(bit_at(data, i), bit_at(before, i)) << "bit " << i;
                }
            }
        }
    }
}

} // namespace
} // namespace zar::core

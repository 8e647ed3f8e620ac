/*
 * Checks which numbers outside_range refuses for a range and the words it uses. A table pairs
 * values of each numeric kind with a range and the expected refusal, where an empty one means that
 * the value is accepted. Two short checks at the end cover building a range from a bit count and
 * intersecting two ranges.
 */
#include "core/value/number_range.hpp"
#include "tests/support/core/value/edge_numbers.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zar::core {
namespace {

using test_support::inf;
using test_support::nan;
using test_support::u64_max;

struct range_case {
    value number;
    number_range range;
    std::optional<std::string> refusal;
};

TEST(number_range, names_a_number_outside_its_range_as_the_file_gave_it)
{
    const number_range byte = range_of<std::uint8_t>();
    const number_range word = range_of<std::int16_t>();
    // Reals are judged by their whole part: 255.9 counts as 255 and -0.5 as 0, so both fit a byte.
    // 2^63 must not wrap to a negative number on the way. 2^64 as a real is refused although the
    // largest 64-bit integer would round to it as a double. A bool and a text are no numbers here
    // and pass.
    const range_case cases[] = {
        {value(std::uint64_t{255}), byte, std::nullopt},
        {value(std::uint64_t{256}), byte, "256 is outside 0 to 255"},
        {value(255.9), byte, std::nullopt},
        {value(-0.5), byte, std::nullopt},
        {value(std::int64_t{-1}), byte, "-1 is outside 0 to 255"},
        {value(1e30), byte, "1e+30 is outside 0 to 255"},
        {value(inf), byte, "inf is outside 0 to 255"},
        {value(nan), byte, "nan is outside 0 to 255"},
        {value(std::int64_t{-32768}), word, std::nullopt},
        {value(std::int64_t{-32769}), word, "-32769 is outside -32768 to 32767"},
        {value(u64_max), word, "18446744073709551615 is outside -32768 to 32767"},
        {value(std::uint64_t{1} << 63), word, "9223372036854775808 is outside -32768 to 32767"},
        {value(-1e30), word, "-1e+30 is outside -32768 to 32767"},
        {value(-inf), word, "-inf is outside -32768 to 32767"},
        {value(u64_max), range_of<std::uint64_t>(), std::nullopt},
        {value(18446744073709551616.0), range_of<std::uint64_t>(),
         "18446744073709551616 is outside 0 to 18446744073709551615"},
        {value(std::uint64_t{0}), number_range{1, 255}, "0 is outside 1 to 255"},
        {value(std::uint64_t{16}), range_of_bits(4), "16 is outside 0 to 15"},
        {value(true), byte, std::nullopt},
        {value("300"), byte, std::nullopt},
    };
    for (const range_case& c : cases) {
        SCOPED_TRACE(number_text(c.number).value_or("no number"));
        EXPECT_EQ(outside_range(c.number, c.range), c.refusal);
    }
    // The full width is an edge case, as shifting a 64-bit one by 64 is undefined in C++.
    EXPECT_EQ(range_of_bits(64), range_of<std::uint64_t>());
    // Each end takes the tighter limit: 0 to 255 and 1 to 1000 share 1 to 255.
    EXPECT_EQ(byte.within(number_range{1, 1000}), (number_range{1, 255}));
}

} // namespace
} // namespace zar::core

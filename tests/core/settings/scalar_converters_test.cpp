/*
 * Checks from_value for fixed-width integer and bool fields with tables of inputs and the values
 * they must store. Each table goes through check_scalars, which gives every case its own event
 * manager, log and target, so one case cannot affect the next. An accepted value must be stored
 * without a log entry; a refused one must leave the target as it was and report one error.
 */
#include "core/settings/converters/scalar_converters.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/value/edge_numbers.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::inf;
using test_support::nan;
using test_support::u64_max;

value list_of_one_number()
{
    value list;
    list = value::array_type{value(1)};
    return list;
}

template <class T>
struct converter_scalar_case {
    value input;
    std::optional<T> stored; // none: refused
};

// Runs each case over a field that starts as `untouched`; a refused value must leave it and log
// `refusal` once at error level.
template <class T>
void check_scalars(const std::vector<converter_scalar_case<T>>& cases, const std::string& refusal, T untouched)
{
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        event_manager events;
        fixtures::log_recorder log(events);
        T out = untouched;
        const bool written = from_value<T>(cases[i].input, &out, &events);
        EXPECT_EQ(written, cases[i].stored.has_value());
        EXPECT_EQ(out, cases[i].stored.value_or(untouched));
        if (written) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, refusal);
            EXPECT_EQ(log.entries[0].second, event_level::error);
        }
    }
}

TEST(scalar_converters, unsigned_fields_take_non_negative_numbers_and_keep_their_low_bits)
{
    // Whole numbers wrap modulo 256: 300 - 256 = 44, and 256 gives 0. Reals lose their fraction
    // before that, so 1.9 gives 1; -0.5 is refused for its sign although it would truncate to 0,
    // and -0.0 counts as zero.
    check_scalars<std::uint8_t>({{value(std::uint64_t{300}), 44},
                                 {value(std::uint64_t{256}), 0},
                                 {value(5), 5},
                                 {value(0), 0},
                                 {value(-1), std::nullopt},
                                 {value(1.9), 1},
                                 {value(-0.0), 0},
                                 {value(-0.5), std::nullopt},
                                 {value(nan), std::nullopt},
                                 {value(inf), 0}, // 2^63, narrowed
                                 {value(1e30), 0},
                                 {value(true), 1},
                                 {value(false), 0},
                                 {value("5"), std::nullopt},
                                 {value(), std::nullopt},
                                 {list_of_one_number(), std::nullopt}},
                                "Expected unsigned integer", 0xAA);
    // 70000 - 65536 = 4464, and 65535.99 is truncated, not rounded up to 65536, which would store
    // 0.
    check_scalars<std::uint16_t>({{value(std::uint64_t{70000}), 4464},
                                  {value(1.9), 1},
                                  {value(65535.99), 65535},
                                  {value(-1), std::nullopt},
                                  {value(true), 1}},
                                 "Expected unsigned integer", 0xAAAA);
    // 8589934595 is 2^33 + 3, so the low 32 bits are 3; a real is narrowed just as a whole number
    // is.
    check_scalars<std::uint32_t>(
        {{value(std::uint64_t{0x1'0000'0007}), 7}, {value(8589934595.0), 3}, {value(-inf), std::nullopt}},
        "Expected unsigned integer", 0xAAAAAAAA);
    // 1e19 lies between 2^63 and 2^64 and must survive whole, so a conversion through a signed
    // 64-bit integer would not do. The real 2^64 is one past the range and gives 2^63, as infinity
    // does.
    check_scalars<std::uint64_t>({{value(u64_max), u64_max},
                                  {value(1e19), 10000000000000000000u},
                                  {value(inf), 1ull << 63},
                                  {value(18446744073709551616.0), 1ull << 63},
                                  {value(nan), std::nullopt},
                                  {value(std::int64_t{-5}), std::nullopt}},
                                 "Expected unsigned integer", 0xAA);
}

TEST(scalar_converters, signed_fields_take_integers_and_reals_but_not_bools_or_nan)
{
    // 200 - 256 = -56 and -129 + 256 = 127. The low byte of u64_max is 0xFF, which reads as -1,
    // and -2.7 is cut toward zero to -2.
    check_scalars<std::int8_t>({{value(200), -56},
                                {value(-129), 127},
                                {value(-2.7), -2},
                                {value(u64_max), -1},
                                {value(-inf), 0}, // -2^63, narrowed
                                {value(nan), std::nullopt},
                                {value(false), std::nullopt},
                                {value("1"), std::nullopt}},
                               "Expected signed integer", 0x55);
    // The same wrapping at 16 bits: 40000 - 65536 = -25536.
    check_scalars<std::int16_t>({{value(40000), -25536},
                                 {value(-2.7), -2},
                                 {value(std::uint64_t{65535}), -1},
                                 {value(1e30), 0},
                                 {value(false), std::nullopt},
                                 {value(), std::nullopt}},
                                "Expected signed integer", 0x5555);
}

TEST(scalar_converters, bool_fields_take_numbers_and_bools)
{
    // A number is true when it differs from zero, with no truncation first: 0.5 is true, and so is
    // NaN, which equals nothing, while -0.0 equals 0. The target starts as true, so a refused
    // value that stored false would be seen.
    check_scalars<bool>({{value(0.0), false},
                         {value(-0.0), false},
                         {value(0.5), true},
                         {value(nan), true},
                         {value(0), false},
                         {value(std::uint64_t{2}), true},
                         {value(true), true},
                         {value(false), false},
                         {value("true"), std::nullopt},
                         {list_of_one_number(), std::nullopt}},
                        "Expected bool", true);
}

} // namespace
} // namespace zar::core

/*
 * Checks the compile-time field lists that the serializer walks, and the little-endian loads and
 * stores for numbers in a block. Part of the work is done by static_assert, so a broken rule there
 * stops the build instead of failing a run. The remaining checks compare names, offsets, bytes and
 * a tree at run time.
 */
#include "core/settings/field_list.hpp"
#include "core/settings/little_endian.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

// A layout outside the core's namespace is found all the same.
namespace {
#pragma pack(push, 2)
// Offsets are 0, 1 and 2, so b starts right after the reserved byte and the struct fills its 4
// bytes.
struct outside {
    std::uint8_t a;
    zar::core::reserved<1> gap;
    std::uint16_t b;
};
#pragma pack(pop)
ZAR_SETTINGS_FIELDS(outside, 4, (a)(gap)(b));
} // namespace

namespace zar::core {
namespace {

using fixtures::block;
using fixtures::wide;

TEST(field_list, lists_names_offsets_and_types_in_declaration_order)
{
    std::vector<std::string_view> names;
    std::vector<std::size_t> offsets;
    for_each_field<block>([&](const auto& f) {
        names.push_back(f.name);
        offsets.push_back(f.offset);
    });
    // reserved_0 is in the list too; reserved bytes need an entry for the list to cover the
    // struct, even though they get no key in a tree.
    EXPECT_EQ(names, (std::vector<std::string_view>{"id", "enabled", "rate", "reserved_0", "dwcan_1", "offset_mv",
                                                    "ids", "trim", "last_word"}));
    // Offsets follow from the sizes: the four-byte dwcan_1 at 6 puts offset_mv at 10, and the
    // three-byte ids at 12 puts trim at 15.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 2, 4, 6, 10, 12, 15, 16}));

    using dwcan = std::tuple_element_t<4, std::decay_t<decltype(fields_of<block>)>>::type;
    static_assert(std::is_same_v<dwcan, fixtures::channel>);
    static_assert(settings_struct<block> && !settings_struct<std::uint16_t>);
}

TEST(field_list, layouts_in_any_namespace_are_serialized)
{
    static_assert(settings_struct<outside>);
    event_manager events;
    // The 0xFF lies in the reserved gap and must not show up in the tree; 0x02, 0x03 read low byte
    // first as 0x0302.
    const std::array<std::uint8_t, 4> bytes{0x01, 0xFF, 0x02, 0x03};
    EXPECT_EQ(settings_serializer<outside>(&events).get(bytes.data(), 4),
              value(value::object_type{{"a", value(std::uint8_t{1})}, {"b", value(std::uint16_t{0x0302})}}));
}

TEST(field_list, multi_byte_members_may_start_at_any_even_offset)
{
    // Under two-byte packing the 32-bit member follows the 16-bit one at 2, not at 4, and the
    // 64-bit one follows at 2 + 4 = 6.
    static_assert(std::get<1>(fields_of<wide>).offset == 2);
    static_assert(std::get<2>(fields_of<wide>).offset == 6);
}

// The checks ZAR_SETTINGS_FIELDS makes at compile time, on hand-made lists.
TEST(field_list, tiling_check_refuses_gaps_overlaps_and_missing_members)
{
    using u8 = field_info<std::uint8_t>;
    using u16 = field_info<std::uint16_t>;
    // Accepted because each entry starts where the one before ends: 0 + 2 = 2, 2 + 1 = 3, and 3 +
    // 1 = 4 is the size.
    static_assert(fields_tile(4, std::tuple{u16{"a", 0}, u8{"b", 2}, u8{"c", 3}}));
    static_assert(!fields_tile(4, std::tuple{u16{"a", 0}, u8{"c", 3}}), "gap");
    static_assert(!fields_tile(4, std::tuple{u16{"a", 0}, u8{"b", 1}, u8{"c", 3}}), "overlap");
    static_assert(!fields_tile(4, std::tuple{u16{"a", 0}, u8{"b", 2}}), "tail not listed");
    // These two cover the 4 bytes between them, but the first entry must start at 0, so order
    // counts as well as coverage.
    static_assert(!fields_tile(4, std::tuple{u16{"a", 2}, u16{"b", 0}}), "out of order");
    static_assert(!fields_tile(4, std::tuple{u8{"a", 1}, u8{"b", 2}, u8{"c", 3}}), "head not listed");
}

TEST(little_endian, loads_and_stores_every_width_least_significant_byte_first)
{
    const std::array<std::uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
    EXPECT_EQ(load_le<std::uint16_t>(bytes.data()), 0x0201u);
    EXPECT_EQ(load_le<std::uint32_t>(bytes.data()), 0x04030201u);
    EXPECT_EQ(load_le<std::uint64_t>(bytes.data()), 0x8807060504030201u);
    // 0x8807 is 34823, and 34823 - 65536 = -30713, so the sign comes from the last byte.
    EXPECT_EQ(load_le<std::int16_t>(bytes.data() + 6), static_cast<std::int16_t>(-30713)); // 0x8807
    EXPECT_EQ(load_le<std::int8_t>(bytes.data() + 7), -120);
    EXPECT_TRUE(load_le<bool>(bytes.data() + 7));

    std::array<std::uint8_t, 9> out{};
    // The ninth byte is a guard: it must still be 0xEE after the eight-byte store.
    out.fill(0xEE);
    store_le<std::uint64_t>(out.data(), 0x8807060504030201u);
    EXPECT_EQ(out, (std::array<std::uint8_t, 9>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0xEE}));
    store_le<std::int16_t>(out.data(), -2);
    store_le<bool>(out.data() + 2, true);
    EXPECT_EQ(out[0], 0xFE);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0x01);
    // Left from the earlier 64-bit store, which shows that the bool store wrote a single byte.
    EXPECT_EQ(out[3], 0x04);
}

} // namespace
} // namespace zar::core

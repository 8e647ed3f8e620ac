/*
 * Reads one TOVEN 3 sample block through the related layouts and compares the results, to show
 * where their fields coincide and where they part. The key tables come from the layouts' own field
 * lists, sorted by offset, so a loop can pick the fields below a boundary without naming them. One
 * test goes the other way and writes the shared keys into copies of one block.
 */
#include "core/settings/layouts/orvix_tramel_settings.hpp"
#include "core/settings/layouts/salk2_settings.hpp"
#include "core/settings/layouts/toven3_flexray_settings.hpp"
#include "core/settings/layouts/toven3_settings.hpp"
#include "core/settings/layouts/toven3_t1s_lin_settings.hpp"
#include "core/settings/little_endian.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>

// The TOVEN 3 family shares the first 668 bytes of the TOVEN 3 block: one block read through any of
// them gives the same values under the same keys.
namespace zar::core {
namespace {

using namespace zar::test_support;

// The keys of T by offset.
template <settings_struct T>
std::map<std::size_t, std::string> keys_by_offset()
{
    std::map<std::size_t, std::string> keys;
    for_each_field<T>([&](const auto& field) {
        if constexpr (!is_reserved_v<member_of<decltype(field)>>)
            keys.emplace(field.offset, std::string(field.name));
    });
    return keys;
}

// The length passed is sizeof(T), so the block must be at least as long as the layout that reads
// it. No recorder listens to the event manager, so messages about bytes that are no valid option
// in another layout go unchecked.
template <settings_struct T>
value prefix_read_as(const bytes& block)
{
    event_manager events;
    return settings_serializer<T>(&events).get(block.data(), sizeof(T));
}

// block must stay above toven3, whose initialiser reads it.
class toven3_prefix : public ::testing::Test {
protected:
    const bytes block = readable_sample<toven3_settings>();
    const value toven3 = prefix_read_as<toven3_settings>(block);
};

TEST_F(toven3_prefix, salk2_and_flexray_read_the_prefix_as_toven3_does)
{
    const value salk2 = prefix_read_as<salk2_settings>(block);
    const value flexray = prefix_read_as<toven3_flexray_settings>(block);
    std::size_t shared = 0;
    for (const auto& [offset, key] : keys_by_offset<toven3_settings>()) {
        SCOPED_TRACE(key);
        if (offset < toven3_prefix_size) {
            EXPECT_EQ(salk2.at(key), toven3.at(key));
            ++shared;
        }
        // The FlexRay layout agrees for longer: 822 is 668 plus seven CAN records of 22 bytes,
        // dwcan_9 to dwcan_15.
        if (offset < 822) { // through dwcan_15
            EXPECT_EQ(flexray.at(key), toven3.at(key));
        }
    }
    // Shows that the loop really compared fields, since an empty or shortened key table would
    // otherwise pass.
    EXPECT_EQ(shared, 38u);
}

// Here the eight CAN sections stand in numeric order, so each key holds the bytes of another one.
TEST_F(toven3_prefix, t1s_lin_reads_the_prefix_with_its_can_keys_in_numeric_order)
{
    const value t1s_lin = prefix_read_as<toven3_t1s_lin_settings>(block);
    const auto toven3_keys = keys_by_offset<toven3_settings>();
    for (const auto& [offset, key] : keys_by_offset<toven3_t1s_lin_settings>()) {
        if (offset >= toven3_prefix_size)
            continue;
        SCOPED_TRACE(key);
        // Pairs the two layouts by offset, not by key. If TOVEN 3 had no field starting at this
        // offset, the map's at would throw and the test would fail.
        EXPECT_EQ(t1s_lin.at(key), toven3.at(toven3_keys.at(offset)));
    }
    EXPECT_EQ(toven3_keys.at(58), "dwcan_8");
    EXPECT_EQ(keys_by_offset<toven3_t1s_lin_settings>().at(58), "dwcan_2");
}

TEST_F(toven3_prefix, writing_prefix_keys_changes_the_same_bytes_in_each_layout)
{
    value::object_type prefix_keys;
    for (const auto& [offset, key] : keys_by_offset<toven3_settings>())
        if (offset < toven3_prefix_size)
            prefix_keys.emplace(key, toven3.at(key));
    const value tree(std::move(prefix_keys));

    bytes base(1722);
    // Inverting the block makes the written bytes differ from what was there, so a field left out
    // by one layout shows. The complement is computed as an int, hence the cast: 0x01 becomes
    // 0xFE.
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<std::uint8_t>(~block[i]);
    event_manager events;
    bytes as_toven3 = base;
    ASSERT_TRUE(settings_serializer<toven3_settings>(&events).set(tree, as_toven3.data(), 1722));
    bytes as_salk2(base.begin(), base.begin() + 918);
    ASSERT_TRUE(settings_serializer<salk2_settings>(&events).set(tree, as_salk2.data(), 918));
    bytes as_flexray(base.begin(), base.begin() + 1372);
    ASSERT_TRUE(settings_serializer<toven3_flexray_settings>(&events).set(tree, as_flexray.data(), 1372));

    // The comparison runs to the end of the shorter block, past the prefix. The tree has no keys
    // for that part, so there both sides must still hold the bytes of base.
    EXPECT_EQ(as_salk2, bytes(as_toven3.begin(), as_toven3.begin() + 918));
    EXPECT_EQ(as_flexray, bytes(as_toven3.begin(), as_toven3.begin() + 1372));
}

// The same offset holds a different field past the prefix.
TEST_F(toven3_prefix, the_models_own_fields_start_at_668)
{
    const value salk2 = prefix_read_as<salk2_settings>(block);
    const value flexray = prefix_read_as<toven3_flexray_settings>(block);
    const value t1s_lin = prefix_read_as<toven3_t1s_lin_settings>(block);
    event_manager events;
    // The expected values are taken from the raw bytes at 668, since TOVEN 3 has a different field
    // there to compare with.
    EXPECT_EQ(salk2.at("iso_tester_pullup_enable"), value(std::uint64_t{load_le<std::uint16_t>(block.data() + 668)}));
    EXPECT_EQ(flexray.at("dwcan_9"), settings_serializer<dwcan_settings>(&events).get(block.data() + 668, 22));
    EXPECT_EQ(t1s_lin.at("eth_t1s_1"), settings_serializer<ethernet2_settings>(&events).get(block.data() + 668, 16));
}

// The Tramel shares only the first 16 bytes; from there its own order moves every field.
TEST_F(toven3_prefix, tramel_shares_only_the_head)
{
    const value tramel = prefix_read_as<orvix_tramel_settings>(block);
    for (const auto& [offset, key] : keys_by_offset<orvix_tramel_settings>()) {
        SCOPED_TRACE(key);
        if (offset < 16) {
            EXPECT_EQ(tramel.at(key), toven3.at(key));
        }
    }
    // Relies on the sample holding different bytes at the two places where these layouts keep
    // dwcan_1.
    EXPECT_NE(tramel.at("dwcan_1"), toven3.at("dwcan_1"));
    EXPECT_FALSE(tramel.contains("can_terminations_1"));
    EXPECT_FALSE(tramel.contains("pwr_man_timeout"));
    EXPECT_FALSE(tramel.contains("cmp_global"));
}

} // namespace
} // namespace zar::core

#include "core/settings/layouts/tesklusk3_settings.hpp"
#include "core/settings/sections/ethernet10g_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

// The Tesk-Lusk 3 block: two 10G port sections, four network-enable words and one flag.
namespace zar::core {
namespace {

using namespace zar::test_support;
using namespace layout_checks;

constexpr std::array<documented_member, 11> lusk3_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"auto_eth", 2, 24},
    {"eth10g", 26, 24},
    {"net_enables_1", 50, 2},
    {"net_enables_2", 52, 2},
    {"enable_network_on_boot", 54, 1},
    {"", 55, 1},
    {"net_enables_3", 56, 2},
    {"flags", 58, 2},
    {"net_enables_4", 60, 8},
}};
static_assert(field_list_matches<tesklusk3_settings>(lusk3_members));

TEST(tesklusk3_settings, conforms_to_its_layout)
{
    // Bits 1 to 15 of the flags belong to no member.
    expect_layout_conforms<tesklusk3_settings>(
        documented_layout<tesklusk3_settings>(lusk3_members, {{58, 0xFE}, {59, 0xFF}}),
        readable_sample<tesklusk3_settings>());
    using flags_serializer = settings_serializer<bit_pack<tesklusk3_settings::bit_pack, 2>>;
    event_manager events;
    EXPECT_EQ(flags_serializer(&events).size(), 1u);
}

TEST(tesklusk3_settings, code_10_builds_the_layout)
{
    event_manager events;
    const auto serializer = create_settings_serializer(settings_codes::tesklusk3, &events);
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->size(), 68u);
    const bytes sample = readable_sample<tesklusk3_settings>();
    EXPECT_EQ(serializer->get(sample.data(), 68), read_as<tesklusk3_settings>(&events, sample));
}

TEST(tesklusk3_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    expect_keys_by_length<tesklusk3_settings>(lusk3_members, {{68, 9}, {60, 8}, {59, 8}, {30, 3}, {1, 1}, {0, 0}});
}

// The same 24 bytes read alike as either port, and as the 10G section on its own.
TEST(tesklusk3_settings, both_ports_read_as_the_10g_section)
{
    harness<tesklusk3_settings> h;
    const bytes port = readable_sample<ethernet10g_settings>();
    bytes block = readable_sample<tesklusk3_settings>();
    put(block, 2, port);
    put(block, 26, port);
    const value tree = h.get(block);
    EXPECT_EQ(tree.at("auto_eth"), tree.at("eth10g"));
    event_manager events;
    EXPECT_EQ(tree.at("auto_eth"), settings_serializer<ethernet10g_settings>(&events).get(port.data(), 24));
    EXPECT_TRUE(h.log.entries.empty());
}

TEST(tesklusk3_settings, fields_read_and_write_at_their_offsets)
{
    expect_probes<tesklusk3_settings>({
        {"net_enables_1", 50, {0x01, 0x02}, u(0x0201)},
        {"net_enables_3", 56, {0xFF, 0xFF}, u(0xFFFF)},
        {"enable_network_on_boot", 54, {0x01}, value(true)},
        {"flags", 58, {0x01}, object({{"enable_latency_test", value(true)}})},
        {"net_enables_4", 60, {0, 0, 0, 0, 0, 0x01, 0, 0}, u(1ull << 40)},
    });
}

// The device's eleven bits behind `rsvd` survive a tree that leaves it as read, on both ports.
TEST(tesklusk3_settings, an_unchanged_tree_keeps_both_ports_bits)
{
    harness<tesklusk3_settings> h;
    bytes block = readable_sample<tesklusk3_settings>();
    put(block, 2, {0x00, 0x00, 0xF0, 0x7F});
    put(block, 26, {0x00, 0x00, 0x10, 0x00});
    const bytes before = block;
    EXPECT_TRUE(h.set(h.get(block), block));
    EXPECT_EQ(block, before);
}

TEST(tesklusk3_settings, values_convert_by_the_fields_width_and_kind)
{
    expect_writes<tesklusk3_settings>({
        {"the latency flag alone",
         object({{"flags", object({{"enable_latency_test", value(true)}})}}),
         58,
         {0xFE, 0xFF},
         {0xFF, 0xFF},
         ""},
        {"the latency flag given text, then a later word",
         object({{"flags", object({{"enable_latency_test", "true"}})}, {"net_enables_4", u(1)}}),
         58,
         {0xFE, 0xFF},
         {0xFE, 0xFF},
         "\nWriting flags: \n  Writing enable_latency_test: \n    Expected bool"},
        {"text for a network word",
         object({{"net_enables_2", "all"}}),
         0,
         {},
         {},
         "\nWriting net_enables_2: \n  Expected unsigned integer"},
        {"a malformed port address",
         object({{"eth10g", object({{"ip", "10.0.0.x"}})}}),
         0,
         {},
         {},
         "\nWriting eth10g: \n  Writing ip: \n    Invalid IPv4 address: 10.0.0.x"},
    });
}

TEST(tesklusk3_settings, a_speed_without_a_label_reads_na_and_is_kept)
{
    expect_unnamed_kept<tesklusk3_settings>({
        {"eth10g",
         {"link_speed"},
         26 + 16,
         {0x09},
         "\nReading eth10g: \n  Reading link_speed: \n    Invalid option: 9"},
    });
}

TEST(tesklusk3_settings, a_failing_field_stops_the_write_there)
{
    expect_first_failures<tesklusk3_settings>({
        {"a port speed that is no label", [](value& tree) { tree.at("auto_eth").at("link_speed") = "40Gbps"; }, 2, 18,
         "\nWriting auto_eth: \n  Writing link_speed: \n    Invalid option: 40Gbps"},
        {"negative network enables", [](value& tree) { tree.at("net_enables_3") = s(-1); }, 56, 56,
         "\nWriting net_enables_3: \n  Expected unsigned integer"},
    });
}

TEST(tesklusk3_settings, golden_block_exports_and_imports_as_the_reviewed_yaml)
{
    bytes block = readable_sample<tesklusk3_settings>();
    put(block, 2 + 4, {192, 168, 1, 10});
    put(block, 60, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    expect_golden_round_trip<tesklusk3_settings>(block, golden_path("tesklusk3_settings.golden.yml"));
}

} // namespace
} // namespace zar::core

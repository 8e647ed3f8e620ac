#include "core/settings/layouts/tesklusk2_settings.hpp"
#include "core/settings/layouts/teskluskt1s_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// The Tesk-Lusk 2 and Lusk T1S blocks.
namespace zar::core {
namespace {

using test_support::all_ones;
using namespace zar::test_support;
using namespace layout_checks;

constexpr std::array<documented_member, 15> lusk2_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"ae_general", 2, 20},
    {"ae_1", 22, 16},
    {"net_enables_1", 38, 2},
    {"net_enables_2", 40, 2},
    {"enable_network_on_boot", 42, 1},
    {"", 43, 1},
    {"net_enables_3", 44, 2},
    {"text_api", 46, 72},
    {"pc_com_mode", 118, 2},
    {"time_sync", 120, 4},
    {"latency_test", 124, 2},
    {"eth_gptp", 126, 36},
    {"net_enables_4", 162, 8},
}};
static_assert(field_list_matches<tesklusk2_settings>(lusk2_members));

constexpr std::array<documented_member, 16> lusk_t1s_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"flags", 2, 2},
    {"enable_network_on_boot", 4, 1},
    {"", 5, 1},
    {"net_enables_1", 6, 8},
    {"net_enables_2", 14, 8},
    {"reporting", 22, 16},
    {"pwr_man_timeout", 38, 4},
    {"pwr_man_enable", 42, 2},
    {"ethernet", 44, 16},
    {"ae_general", 60, 20},
    {"eth_t1s", 80, 16},
    {"t1s", 96, 12},
    {"t1s_ext", 108, 16},
    {"eth_gptp", 124, 36},
}};
static_assert(field_list_matches<teskluskt1s_settings>(lusk_t1s_members));

// Bits 2 to 15 of the Lusk T1S's flags belong to no member.
const std::vector<reserved_mask> lusk_t1s_flag_bits{{2, 0xFC}, {3, 0xFF}};

TEST(tesklusk_settings, layouts_conform)
{
    {
        SCOPED_TRACE("Lusk 2");
        expect_layout_conforms<tesklusk2_settings>(documented_layout<tesklusk2_settings>(lusk2_members),
                                                   readable_sample<tesklusk2_settings>());
    }
    {
        SCOPED_TRACE("Lusk T1S");
        expect_layout_conforms<teskluskt1s_settings>(
            documented_layout<teskluskt1s_settings>(lusk_t1s_members, lusk_t1s_flag_bits),
            readable_sample<teskluskt1s_settings>());
    }
}

struct lusk_code_case {
    settings_code code;
    std::uint32_t size;
    bytes sample;
    value (*expected)(event_manager*, const bytes&);
};

TEST(tesklusk_settings, codes_build_their_layouts)
{
    const std::vector<lusk_code_case> cases{
        {settings_codes::tesklusk2, 170, readable_sample<tesklusk2_settings>(), read_as<tesklusk2_settings>},
        {settings_codes::teskluskt1s, 160, readable_sample<teskluskt1s_settings>(), read_as<teskluskt1s_settings>},
    };
    event_manager events;
    for (const auto& [code, size, sample, expected] : cases) {
        SCOPED_TRACE(code);
        const auto serializer = create_settings_serializer(code, &events);
        ASSERT_NE(serializer, nullptr);
        EXPECT_EQ(serializer->size(), size);
        EXPECT_EQ(serializer->get(sample.data(), size), expected(&events, sample));
    }
}

TEST(tesklusk_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    expect_keys_by_length<tesklusk2_settings>(lusk2_members, {{170, 13}, {126, 11}, {39, 4}, {1, 1}, {0, 0}});
    expect_keys_by_length<teskluskt1s_settings>(lusk_t1s_members, {{160, 14}, {124, 13}, {100, 12}, {3, 2}, {0, 0}});
}

// The Lusk 2 carries `latency_test` as a number; the Lusk T1S keeps the latency test as flag bit 0.
TEST(tesklusk_settings, fields_read_and_write_at_their_offsets)
{
    expect_probes<tesklusk2_settings>({
        {"net_enables_1", 38, {0x01, 0x02}, u(0x0201)},
        {"net_enables_3", 44, {0xFF, 0xFF}, u(0xFFFF)},
        {"pc_com_mode", 118, {0x34, 0x12}, u(0x1234)},
        {"latency_test", 124, {0x02, 0x01}, u(0x0102)},
        {"net_enables_4", 162, all_ones, u(0xFFFFFFFFFFFFFFFF)},
    });
    expect_probes<teskluskt1s_settings>({
        {"flags",
         2,
         {0x01},
         object({{"enable_latency_test", value(true)}, {"disable_usb_check_on_boot", value(false)}})},
        {"flags",
         2,
         {0x02},
         object({{"enable_latency_test", value(false)}, {"disable_usb_check_on_boot", value(true)}})},
        {"net_enables_1", 6, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88}, u(0x8807060504030201)},
        {"net_enables_2", 14, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"pwr_man_timeout", 38, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 42, {0x02, 0x00}, "Instant Wakeup"},
    });
}

// The words at the unaligned offsets 6 and 14 are what a plain copy of their bytes gives.
TEST(tesklusk_settings, t1s_network_words_match_their_bytes)
{
    harness<teskluskt1s_settings> h;
    const bytes sample = readable_sample<teskluskt1s_settings>();
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, sample.data() + 6, sizeof first);
    std::memcpy(&second, sample.data() + 14, sizeof second);
    const value tree = h.get(sample);
    EXPECT_EQ(tree.at("net_enables_1"), u(first));
    EXPECT_EQ(tree.at("net_enables_2"), u(second));
}

TEST(tesklusk_settings, values_convert_by_the_fields_width_and_kind)
{
    expect_writes<tesklusk2_settings>({
        {"70000 into a 16-bit word", object({{"net_enables_1", u(70000)}}), 38, {}, {0x70, 0x11}, ""},
        {"a number for the boot switch", object({{"enable_network_on_boot", u(2)}}), 42, {}, {0x01}, ""},
        {"2 to the 40 into the last word",
         object({{"net_enables_4", u(1ull << 40)}}),
         162,
         {},
         {0, 0, 0, 0, 0, 0x01},
         ""},
        {"text for the boot switch",
         object({{"enable_network_on_boot", "yes"}}),
         0,
         {},
         {},
         "\nWriting enable_network_on_boot: \n  Expected bool"},
        {"a scalar for a section",
         object({{"ae_1", u(1)}, {"net_enables_1", u(1)}}),
         0,
         {},
         {},
         "\nWriting ae_1: \n  zar::core::value error: Attempted to get non object value"},
    });
    expect_writes<teskluskt1s_settings>({
        {"one flag alone",
         object({{"flags", object({{"disable_usb_check_on_boot", value(true)}})}}),
         2,
         {0xF0, 0xFF},
         {0xF2, 0xFF},
         ""},
        {"a wide timeout", object({{"pwr_man_timeout", u(0x100000001)}}), 38, {}, {0x01, 0, 0, 0}, ""},
        {"a flag given text",
         object({{"flags", object({{"enable_latency_test", "on"}, {"disable_usb_check_on_boot", value(true)}})}}),
         2,
         {0x01},
         {0x03},
         "\nWriting flags: \n  Writing enable_latency_test: \n    Expected bool"},
    });
}

TEST(tesklusk_settings, an_unnamed_power_mode_reads_na_and_is_kept)
{
    expect_unnamed_kept<teskluskt1s_settings>(
        {{"pwr_man_enable", {}, 42, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"}});
}

TEST(tesklusk_settings, a_failing_field_stops_the_write_there)
{
    expect_first_failures<tesklusk2_settings>({
        {"negative network enables", [](value& tree) { tree.at("net_enables_1") = s(-1); }, 38, 38,
         "\nWriting net_enables_1: \n  Expected unsigned integer"},
        {"a port mode that is no label", [](value& tree) { tree.at("ae_1").at("mode") = "master"; }, 22, 22,
         "\nWriting ae_1: \n  Writing mode: \n    Invalid option: master"},
    });
    expect_first_failures<teskluskt1s_settings>({
        {"a power mode that is no label", [](value& tree) { tree.at("pwr_man_enable") = "Sleep"; }, 42, 42,
         "\nWriting pwr_man_enable: \n  Invalid option: Sleep"},
        {"a T1S multi id list item given text",
         [](value& tree) { tree.at("t1s_ext").at("multi_id").get_array()[6] = "x"; }, 108, 115,
         "\nWriting t1s_ext: \n  Writing multi_id: \n    Writing array index 6: \n      Expected bool"},
    });
}

// The samples with what a file must show plainly: the largest 64-bit word and an address.
bytes lusk2_golden()
{
    bytes block = readable_sample<tesklusk2_settings>();
    put(block, 162, all_ones);
    put(block, 22 + 8, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF});
    return block;
}

bytes lusk_t1s_golden()
{
    bytes block = readable_sample<teskluskt1s_settings>();
    put(block, 6, all_ones);
    put(block, 44 + 2, {192, 168, 1, 10});
    return block;
}

TEST(tesklusk_settings, golden_blocks_export_and_import_as_the_reviewed_yaml)
{
    expect_golden_round_trip<tesklusk2_settings>(lusk2_golden(), golden_path("tesklusk2_settings.golden.yml"));
    expect_golden_round_trip<teskluskt1s_settings>(lusk_t1s_golden(), golden_path("teskluskt1s_settings.golden.yml"));
}

} // namespace
} // namespace zar::core

/*
 * Checks three settings layouts against hand-written tables of member names, offsets and sizes.
 * The tables are compared with the structs at compile time, then serve the conformance and
 * block-length tests as the expected keys. Other tests pair literal bytes at literal offsets with
 * the values they read as, the bytes a write leaves and the message a failure logs. One test goes
 * through the serializer factory to tie codes to layouts, and the last compares exports with
 * golden files. When a member moves, its table, the literal offsets here and the golden offset
 * must change together.
 */
#include "core/settings/layouts/brelo4_2_settings.hpp"
#include "core/settings/layouts/brelo4_4_settings.hpp"
#include "core/settings/layouts/brelo4_industrial_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace zar::core {
namespace {

using test_support::all_ones;
using namespace zar::test_support;
using namespace layout_checks;

// Entries stand in field order and leave no gaps: an offset is the previous offset plus the
// previous size, as 46 + 8 = 54 for can_terminations. The last entry ends at 144 + 4 = 148, the
// block size used below.
constexpr std::array<documented_member, 13> brelo4_2_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"dwcan_1", 2, 22},
    {"dwcan_2", 24, 22},
    {"net_enables", 46, 8},
    {"can_terminations", 54, 8},
    {"pwr_man_timeout", 62, 4},
    {"pwr_man_enable", 66, 2},
    {"enable_network_on_boot", 68, 1},
    {"", 69, 1},
    {"iso15765_offset", 70, 2},
    {"text_api", 72, 72},
    {"flags", 144, 4},
}};
// A wrong name, offset, size, order or count stops the build here. The run-time helpers step
// through table and fields with one shared index and no bounds check, so they rely on this match.
static_assert(field_list_matches<brelo4_2_settings>(brelo4_2_members));

// Here pwr_man_timeout has two bytes, against four in the other two layouts, and follows
// pwr_man_enable instead of preceding it. The table ends at 326 + 16 = 342.
constexpr std::array<documented_member, 21> brelo4_4_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"dwcan_1", 2, 22},
    {"dwcan_2", 24, 22},
    {"dwcan_3", 46, 22},
    {"dwcan_4", 68, 22},
    {"net_enables_1", 90, 4},
    {"lin_1", 94, 10},
    {"enable_network_on_boot", 104, 1},
    {"", 105, 1},
    {"iso15765_offset", 106, 2},
    {"", 108, 2},
    {"kline_1", 110, 118},
    {"net_enables_2", 228, 2},
    {"text_api", 230, 72},
    {"can_terminations", 302, 8},
    {"ethernet_1", 310, 8},
    {"flags", 318, 4},
    {"pwr_man_enable", 322, 2},
    {"pwr_man_timeout", 324, 2},
    {"ethernet_2", 326, 16},
}};
static_assert(field_list_matches<brelo4_4_settings>(brelo4_4_members));

// Shared names sit at other offsets in this layout: iso15765_offset is at 188, but at 70 and 106
// in the two tables above. An offset from one layout must not be reused for another.
constexpr std::array<documented_member, 19> industrial_members{{
    {"dwcan_1", 0, 22},
    {"dwcan_2", 22, 22},
    {"ethernet", 44, 8},
    {"lin_1", 52, 10},
    {"kline_1", 62, 118},
    {"pwr_man_timeout", 180, 4},
    {"pwr_man_enable", 184, 2},
    {"enable_performance_blast_test", 186, 1},
    {"", 187, 1},
    {"iso15765_offset", 188, 2},
    {"enable_network_on_boot", 190, 1},
    {"", 191, 1},
    {"net_enables_1", 192, 2},
    {"net_enables_2", 194, 2},
    {"net_enables_3", 196, 2},
    {"", 198, 2},
    {"can_terminations", 200, 8},
    {"flags", 208, 4},
    {"ethernet_2", 212, 16},
}};
static_assert(field_list_matches<brelo4_industrial_settings>(industrial_members));

// The mask lists the bits of the flag word that belong to no key. 0xFC leaves bits 0 and 1 to
// named flags, and the three bytes after it are masked whole. A newly named flag must lose its bit
// from the mask.
TEST(brelo4_settings, layouts_conform)
{
    {
        SCOPED_TRACE("Brelo 4-2");
        expect_layout_conforms<brelo4_2_settings>(
            documented_layout<brelo4_2_settings>(brelo4_2_members, unnamed_flag_bits(144, 0xFC)),
            readable_sample<brelo4_2_settings>());
    }
    {
        SCOPED_TRACE("Brelo 4-4");
        expect_layout_conforms<brelo4_4_settings>(
            documented_layout<brelo4_4_settings>(brelo4_4_members, unnamed_flag_bits(318, 0xFC)),
            readable_sample<brelo4_4_settings>());
    }
    {
        // Four flags are named in this layout, so the first mask byte is 0xF0 and bits 0 to 3 stay
        // with keys.
        SCOPED_TRACE("Brelo 4 Industrial");
        expect_layout_conforms<brelo4_industrial_settings>(
            documented_layout<brelo4_industrial_settings>(industrial_members, unnamed_flag_bits(208, 0xF0)),
            readable_sample<brelo4_industrial_settings>());
    }
}

// The function pointer hides the layout type, so rows of different layouts fit in one table.
struct brelo4_code_case {
    settings_code code;
    std::uint32_t size;
    bytes sample;
    value (*expected)(event_manager*, const bytes&);
};

TEST(brelo4_settings, codes_build_their_layouts)
{
    // Two pairs of codes share a layout: brelo4_1 with brelo4_2, and brelo4_4 with brelo4_2el.
    // Sizes are written as numbers so that a struct that grows or shrinks is noticed here.
    const std::vector<brelo4_code_case> cases{
        {settings_codes::brelo4_1, 148, readable_sample<brelo4_2_settings>(), read_as<brelo4_2_settings>},
        {settings_codes::brelo4_2, 148, readable_sample<brelo4_2_settings>(), read_as<brelo4_2_settings>},
        {settings_codes::brelo4_4, 342, readable_sample<brelo4_4_settings>(), read_as<brelo4_4_settings>},
        {settings_codes::brelo4_2el, 342, readable_sample<brelo4_4_settings>(), read_as<brelo4_4_settings>},
        {settings_codes::brelo4_industrial, 228, readable_sample<brelo4_industrial_settings>(),
         read_as<brelo4_industrial_settings>},
    };
    event_manager events;
    for (const auto& [code, size, sample, expected] : cases) {
        SCOPED_TRACE(code);
        const auto serializer = create_settings_serializer(code, &events);
        // Stops the test on a code the factory does not build, since the next lines dereference
        // the pointer.
        ASSERT_NE(serializer, nullptr);
        EXPECT_EQ(serializer->size(), size);
        // The factory's serializer must read the same tree as one constructed directly for the
        // expected layout, which shows that the code selects that layout and not merely one of
        // equal size.
        EXPECT_EQ(serializer->get(sample.data(), size), expected(&events, sample));
    }
}

TEST(brelo4_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // A pair holds a block length and the number of named keys starting below it. At 46
    // net_enables is left out because it starts exactly there, giving 3 keys; at 3 dwcan_1 counts,
    // although just one of its 22 bytes is present.
    expect_keys_by_length<brelo4_2_settings>(brelo4_2_members,
                                             {{148, 11}, {144, 10}, {72, 9}, {46, 3}, {3, 2}, {0, 0}});
    // Of 21 members 3 are reserved, which leaves 18 keys. Length 111 includes one byte of kline_1,
    // which starts at 110 and is the tenth key.
    expect_keys_by_length<brelo4_4_settings>(brelo4_4_members, {{342, 18}, {318, 14}, {111, 10}});
    expect_keys_by_length<brelo4_industrial_settings>(industrial_members, {{228, 16}, {200, 13}, {100, 5}});
}

TEST(brelo4_settings, fields_read_and_write_at_their_offsets)
{
    // Multi-byte numbers are little-endian, so 78 56 34 12 reads 0x12345678. Setting the first and
    // last bits of can_terminations shows that both ends of the 64-bit word are kept, and FF FF in
    // iso15765_offset must read as signed -1, not 65535.
    expect_probes<brelo4_2_settings>({
        {"net_enables", 46, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"can_terminations", 54, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000001)},
        {"pwr_man_timeout", 62, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 66, {0x02, 0x00}, "Instant Wakeup"},
        {"iso15765_offset", 70, {0xFF, 0xFF}, s(-1)},
        {"flags",
         144,
         {0x02},
         object({{"disable_usb_check_on_boot", value(false)}, {"enable_latency_test", value(true)}})},
    });
    // The flag byte 0x02 means something else than in the layout above: bit 0 is
    // enable_latency_test here, and bit 1 selects the interface type.
    expect_probes<brelo4_4_settings>({
        {"net_enables_1", 90, {0x04, 0x03, 0x02, 0x01}, u(0x01020304)},
        {"iso15765_offset", 106, {0xFE, 0xFF}, s(-2)},
        {"net_enables_2", 228, {0x34, 0x12}, u(0x1234)},
        {"can_terminations", 302, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"flags", 318, {0x02}, object({{"enable_latency_test", value(false)}, {"interface_type", "Ethernet"}})},
        {"pwr_man_enable", 322, {0x01, 0x00}, "Power Management"},
        {"pwr_man_timeout", 324, {0xFF, 0xFF}, u(0xFFFF)},
    });
    expect_probes<brelo4_industrial_settings>({
        {"pwr_man_timeout", 180, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 184, {0x02, 0x00}, "Instant Wakeup"},
        {"iso15765_offset", 188, {0xFF, 0xFF}, s(-1)},
        {"net_enables_3", 196, {0xFF, 0xFF}, u(0xFFFF)},
        {"can_terminations", 200, all_ones, u(0xFFFFFFFFFFFFFFFF)},
        {"flags",
         208,
         {0x04},
         object({{"disable_usb_check_on_boot", value(false)},
                 {"enable_latency_test", value(false)},
                 {"bus_message_to_android", value(true)},
                 {"enable_pc_ethernet_comm", value(false)}})},
    });
}

TEST(brelo4_settings, values_convert_by_the_fields_width_and_kind)
{
    // A number too wide for its field is cut to the low bits without an error: 70000 is 0x11170,
    // so 0x1170 is stored as 70 11. In the K-line case the valid pwr_man_timeout is not written
    // either, because the failing key comes before it.
    expect_writes<brelo4_4_settings>({
        {"70000 into a 16-bit word", object({{"pwr_man_timeout", u(70000)}}), 324, {}, {0x70, 0x11}, ""},
        {"one flag alone",
         object({{"flags", object({{"enable_latency_test", value(false)}})}}),
         318,
         {0xFF, 0xFF, 0xFF, 0xFF},
         {0xFE, 0xFF, 0xFF, 0xFF},
         ""},
        {"an interface without a label",
         object({{"flags", object({{"interface_type", "Wi-Fi"}})}}),
         318,
         {0xFF, 0xFF, 0xFF, 0xFF},
         {0xFF, 0xFF, 0xFF, 0xFF},
         "\nWriting flags: \n  Writing interface_type: \n    Invalid option: Wi-Fi"},
        {"a scalar for the K-line",
         object({{"kline_1", u(3)}, {"pwr_man_timeout", u(1)}}),
         0,
         {},
         {},
         "\nWriting kline_1: \n  zar::core::value error: Attempted to get non object value"},
    });
    // Setting one flag changes its own bit alone, and a flag of the wrong type leaves the word as
    // it was. Errors name the path from the outer key to the inner one.
    expect_writes<brelo4_industrial_settings>({
        {"one flag alone",
         object({{"flags", object({{"enable_pc_ethernet_comm", value(true)}})}}),
         208,
         {},
         {0x08},
         ""},
        {"a flag given text",
         object({{"flags", object({{"bus_message_to_android", "x"}})}}),
         208,
         {0xF0, 0xFF, 0xFF, 0xFF},
         {0xF0, 0xFF, 0xFF, 0xFF},
         "\nWriting flags: \n  Writing bus_message_to_android: \n    Expected bool"},
        {"a malformed address",
         object({{"ethernet_2", object({{"ip", "10.0.0.x"}})}}),
         0,
         {},
         {},
         "\nWriting ethernet_2: \n  Writing ip: \n    Invalid IPv4 address: 10.0.0.x"},
    });
}

TEST(brelo4_settings, an_unnamed_power_mode_reads_na_and_is_kept)
{
    // Modes 1 and 2 have labels in the probes above, while 3 has none. The same message is
    // expected from the three layouts, with the field at 66, 322 and 184.
    const char* message = "\nReading pwr_man_enable: \n  Invalid option: 3";
    expect_unnamed_kept<brelo4_2_settings>({{"pwr_man_enable", {}, 66, {0x03, 0x00}, message}});
    expect_unnamed_kept<brelo4_4_settings>({{"pwr_man_enable", {}, 322, {0x03, 0x00}, message}});
    expect_unnamed_kept<brelo4_industrial_settings>({{"pwr_man_enable", {}, 184, {0x03, 0x00}, message}});
}

TEST(brelo4_settings, a_failing_field_stops_the_write_there)
{
    // Both numbers are 46 because the refused field must leave its own bytes alone: the sample
    // fills the bytes before it, and the complement remains from there on.
    expect_first_failures<brelo4_2_settings>({
        {"negative network enables", [](value& tree) { tree.at("net_enables") = s(-1); }, 46, 46,
         "\nWriting net_enables: \n  Expected unsigned integer"},
    });
    // A stored 1 reads as "Power Management", yet writing the number 1 is refused, since this
    // field takes its label.
    expect_first_failures<brelo4_4_settings>({
        {"power mode by number", [](value& tree) { tree.at("pwr_man_enable") = u(1); }, 322, 322,
         "\nWriting pwr_man_enable: \n  Invalid option: 1"},
    });
    // The second number is 212, past the flag word, so bytes 208 to 211 are not compared with the
    // old contents.
    expect_first_failures<brelo4_industrial_settings>({
        {"a flag given text", [](value& tree) { tree.at("flags").at("bus_message_to_android") = "x"; }, 208, 212,
         "\nWriting flags: \n  Writing bus_message_to_android: \n    Expected bool"},
    });
}

// The readable sample with a negative offset, which a file must show plainly.
template <class T>
bytes brelo4_golden_block(std::size_t iso15765_offset)
{
    bytes block = readable_sample<T>();
    // FE FF is -2 as a signed little-endian 16-bit number. The caller must pass the offset for T,
    // because nothing here checks that it belongs to iso15765_offset.
    put(block, iso15765_offset, {0xFE, 0xFF});
    return block;
}

TEST(brelo4_settings, golden_blocks_export_and_import_as_the_reviewed_yaml)
{
    expect_golden_round_trip<brelo4_2_settings>(brelo4_golden_block<brelo4_2_settings>(70),
                                                golden_path("brelo4_2_settings.golden.yml"));
    expect_golden_round_trip<brelo4_4_settings>(brelo4_golden_block<brelo4_4_settings>(106),
                                                golden_path("brelo4_4_settings.golden.yml"));
    expect_golden_round_trip<brelo4_industrial_settings>(brelo4_golden_block<brelo4_industrial_settings>(188),
                                                         golden_path("brelo4_industrial_settings.golden.yml"));
}

} // namespace
} // namespace zar::core

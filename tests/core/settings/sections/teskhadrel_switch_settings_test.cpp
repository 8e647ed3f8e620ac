/*
 * Checks a 44-byte switch section and the 16-byte parameter block nested at its end, the latter
 * both alone and through the section around it. Two offset tables are compared with the field
 * lists at compile time and then reused for the conformance and short-block tests. The remaining
 * tests give tables of bytes, values and messages to shared helpers, or use a harness that joins a
 * serializer with its log. Lists of eight run through the cases, where a wrong length is skipped
 * with a warning but a wrong element stops the write.
 */
#include "core/settings/sections/teskhadrel_switch_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The Tesk-Hadrel's 8-port switch section and the ports' gPTP parameters inside it.
namespace zar::core {
namespace {

using test_support::repeated;
using namespace zar::test_support;
using namespace layout_checks;

// Each row is a name, an offset and a width in bytes, and each row starts where the one before it
// ends. The empty name marks byte 27, which has no key but must be listed to keep ptp_params at
// 28.
constexpr std::array<documented_member, 10> hadrel_switch_members{{
    {"phy_mode", 0, 8},
    {"phy_enable", 8, 8},
    {"port7_select", 16, 1},
    {"port8_select", 17, 1},
    {"port8_speed", 18, 1},
    {"port8_legacy", 19, 1},
    {"spoof_enable", 20, 1},
    {"spoof_addr", 21, 6},
    {"", 27, 1},
    {"ptp_params", 28, 16},
}};
// A field moved, resized or renamed without the table following stops the build here, before a
// test can run against wrong offsets.
static_assert(field_list_matches<teskhadrel_switch_settings>(hadrel_switch_members));

// Offsets count from the start of the parameters; inside the switch section add 28, so
// gptp_port_role begins at byte 36.
constexpr std::array<documented_member, 6> ptp_members{{
    {"neighbor_prop_delay", 0, 4},
    {"init_log_p_delay_req_interval", 4, 1},
    {"init_log_sync_interval", 5, 1},
    {"operation_log_p_delay_req_interval", 6, 1},
    {"operation_log_sync_interval", 7, 1},
    {"gptp_port_role", 8, 8},
}};
static_assert(field_list_matches<teskhadrel_ptp_params>(ptp_members));

TEST(teskhadrel_switch_settings, conform_to_their_layouts)
{
    expect_layout_conforms<teskhadrel_switch_settings>(
        documented_layout<teskhadrel_switch_settings>(hadrel_switch_members),
        readable_sample<teskhadrel_switch_settings>());
    expect_layout_conforms<teskhadrel_ptp_params>(documented_layout<teskhadrel_ptp_params>(ptp_members),
                                                  readable_sample<teskhadrel_ptp_params>());
    event_manager events;
    EXPECT_EQ(settings_serializer<teskhadrel_switch_settings>(&events).size(), 44u);
    EXPECT_EQ(settings_serializer<teskhadrel_ptp_params>(&events).size(), 16u);
}

TEST(teskhadrel_switch_settings, zero_bytes_read_the_first_label_of_every_port)
{
    harness<teskhadrel_switch_settings> h;
    // Zero has a label in both lists, Auto for a mode and Disabled for a role, so the log must
    // stay empty. The address is still shown in full, as six zero pairs.
    EXPECT_EQ(h.get(bytes(44, 0)), object({{"phy_mode", repeated("Auto", 8)},
                                           {"phy_enable", repeated(value(false), 8)},
                                           {"port7_select", u(0)},
                                           {"port8_select", u(0)},
                                           {"port8_speed", u(0)},
                                           {"port8_legacy", u(0)},
                                           {"spoof_enable", value(false)},
                                           {"spoof_addr", "00:00:00:00:00:00"},
                                           {"ptp_params", object({{"neighbor_prop_delay", u(0)},
                                                                  {"init_log_p_delay_req_interval", s(0)},
                                                                  {"init_log_sync_interval", s(0)},
                                                                  {"operation_log_p_delay_req_interval", s(0)},
                                                                  {"operation_log_sync_interval", s(0)},
                                                                  {"gptp_port_role", repeated("Disabled", 8)}})}}));
    EXPECT_TRUE(h.log.entries.empty());
}

TEST(teskhadrel_switch_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // Each pair is a block length and the number of keys read. A key counts when its first byte is
    // inside: at 28 ptp_params is just outside, at 25 the address from byte 21 still counts, and
    // at 20 both spoofing keys are gone. The full 44 bytes give nine keys, since the unnamed byte
    // has none.
    expect_keys_by_length<teskhadrel_switch_settings>(hadrel_switch_members,
                                                      {{44, 9}, {28, 8}, {25, 8}, {20, 6}, {0, 0}});
    expect_keys_by_length<teskhadrel_ptp_params>(ptp_members, {{16, 6}, {8, 5}, {1, 1}});
    // An address cut by the end takes its last bytes from the zero fill.
    harness<teskhadrel_switch_settings> h;
    // The address covers bytes 21 to 26, so bytes 25 and 26 lie past the end and show as 00:00.
    bytes block(25, 0);
    put(block, 21, {0x02, 0x00, 0x5A, 0x0A});
    EXPECT_EQ(h.get(block, 25).at("spoof_addr"), value("02:00:5a:0a:00:00"));
}

// The spoofing switch comes before its address here, and the intervals are signed bytes.
TEST(teskhadrel_switch_settings, fields_read_and_write_at_their_offsets)
{
    // A probe on ptp_params expects the whole nested tree, so this reads one from zero bytes and
    // changes the single key under test.
    const auto ptp = [](const char* key, const value& shown) {
        harness<teskhadrel_ptp_params> h;
        value tree = h.get(bytes(16, 0));
        tree.at(key) = shown;
        return tree;
    };
    // Offsets 33 and 35 are 28 plus 5 and 28 plus 7. The intervals are two's complement, so 0xFD
    // is -3 and 0x80 is -128, whereas 0xFF in the unsigned port8_legacy is 255. The delay 0x10
    // 0x27 is 0x2710, or 10000.
    expect_probes<teskhadrel_switch_settings>({
        {"port7_select", 16, {0x07}, u(7)},
        {"port8_legacy", 19, {0xFF}, u(255)},
        {"spoof_enable", 20, {0x01}, value(true)},
        {"spoof_addr", 21, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF}, "02:00:5a:0a:b0:ff"},
        {"ptp_params", 28, {0x10, 0x27, 0x00, 0x00}, ptp("neighbor_prop_delay", u(10000))},
        {"ptp_params", 33, {0xFD}, ptp("init_log_sync_interval", s(-3))},
        {"ptp_params", 35, {0x80}, ptp("operation_log_sync_interval", s(-128))},
    });
    // The role bytes 3, 2 and 1 are Slave, Master and Passive; the five zeros after them read as
    // Disabled.
    expect_probes<teskhadrel_ptp_params>({
        {"init_log_p_delay_req_interval", 4, {0x7F}, s(127)},
        {"gptp_port_role",
         8,
         {0x03, 0x02, 0x01},
         list({"Slave", "Master", "Passive", "Disabled", "Disabled", "Disabled", "Disabled", "Disabled"})},
    });
}

TEST(teskhadrel_switch_settings, a_role_or_mode_without_a_label_reads_na_and_is_kept)
{
    // Byte 41 is 28 for the parameters, 8 for the roles and 5 for the port. The message names each
    // level on the way down, so the nested case has one line more than phy_mode.
    expect_unnamed_kept<teskhadrel_switch_settings>({
        {"phy_mode", {"2"}, 2, {0x03}, "\nReading phy_mode: \n  Reading array index 2: \n    Invalid option: 3"},
        {"ptp_params",
         {"gptp_port_role", "5"},
         41,
         {0x04},
         "\nReading ptp_params: \n  Reading gptp_port_role: \n    Reading array index 5: \n      Invalid option: 4"},
    });
}

TEST(teskhadrel_switch_settings, a_list_of_another_length_is_left_and_the_write_goes_on)
{
    // One element too few and one too many, on both sides of the required 8.
    for (const std::size_t length : {7u, 9u}) {
        SCOPED_TRACE(length);
        harness<teskhadrel_switch_settings> h;
        bytes block(44, 0);
        // The list holds true values over zero bytes, so even a partly copied list would show. The
        // write still returns true and carries on to port8_speed at byte 18 and the delay at byte
        // 28.
        EXPECT_TRUE(h.set(object({{"phy_enable", repeated(value(true), length)},
                                  {"port8_speed", u(2)},
                                  {"ptp_params", object({{"neighbor_prop_delay", u(1)}})}}),
                          block));
        bytes expected(44, 0);
        expected[18] = 0x02;
        expected[28] = 0x01;
        EXPECT_EQ(block, expected);
        ASSERT_EQ(h.log.entries.size(), 1u);
        EXPECT_EQ(h.log.entries[0].first, "\nWriting phy_enable: \n  Expected array of 8 elements, got " +
                                              std::to_string(length) + ": left unchanged");
        // The level is a warning, in keeping with a write that skips the list but succeeds.
        EXPECT_EQ(h.log.entries[0].second, event_level::warning);
    }
}

// Gives the other seven ports Master and puts the argument at index 5, so a bad label has valid
// elements on both sides of it.
value ptp_roles(const value& sixth)
{
    value::array_type roles(8, value("Master"));
    roles[5] = sixth;
    return object({{"gptp_port_role", list(roles)}});
}

TEST(teskhadrel_switch_settings, values_convert_by_the_fields_width_and_kind)
{
    // Integers keep their low byte: 256 becomes 0, 300 becomes 44, and 200 fits a signed interval
    // as 0xC8, although that byte reads back as -56. A negative number for an unsigned field is
    // refused instead. With Leader at index 5, the five roles before it become 0x02 and the rest
    // keep 0x03. Where the roles are missing from the tree, their bytes stay, while 0x01020304 is
    // stored low byte first.
    expect_writes<teskhadrel_switch_settings>({
        {"256 into a port byte", object({{"port8_speed", u(256)}}), 18, {0x05}, {0x00}, ""},
        {"300 into a port byte", object({{"port7_select", u(300)}}), 16, {}, {44}, ""},
        {"200 into a signed interval",
         object({{"ptp_params", object({{"init_log_sync_interval", u(200)}})}}),
         33,
         {},
         {0xC8},
         ""},
        {"a port byte below zero",
         object({{"port8_legacy", s(-1)}, {"spoof_enable", value(true)}}),
         0,
         {},
         {},
         "\nWriting port8_legacy: \n  Expected unsigned integer"},
        {"an interval given text",
         object({{"ptp_params", object({{"init_log_sync_interval", "1"}})}}),
         0,
         {},
         {},
         "\nWriting ptp_params: \n  Writing init_log_sync_interval: \n    Expected signed integer"},
        {"one mode instead of a list",
         object({{"phy_mode", "Master"}, {"ptp_params", ptp_roles("Slave")}}),
         0,
         {},
         {},
         "\nWriting phy_mode: \n  Expected array of 8 elements"},
        {"a role that is no label", object({{"ptp_params", ptp_roles("Leader")}}), 36, bytes(8, 0x03),
         bytes{0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03},
         "\nWriting ptp_params: \n  Writing gptp_port_role: \n    Writing array index 5: \n      Invalid option: Leader"},
        {"a malformed spoofing address",
         object({{"spoof_addr", "02-00-5a-0a-b0-ff"}}),
         21,
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66},
         "\nWriting spoof_addr: \n  Invalid MAC address: 02-00-5a-0a-b0-ff"},
        {"parameters without roles",
         object({{"ptp_params",
                  object({{"neighbor_prop_delay", u(0x01020304)}, {"operation_log_sync_interval", s(-1)}})}}),
         28,
         {0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03},
         {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0xFF, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03},
         ""},
    });
}

// A refused element stops the section: the gPTP parameters after the switch's arrays keep their bytes.
TEST(teskhadrel_switch_settings, a_failing_port_stops_the_section)
{
    harness<teskhadrel_switch_settings> h;
    const bytes sample = readable_sample<teskhadrel_switch_settings>();
    // Every byte differs from the sample, so a written byte can be told from one left alone.
    const bytes flipped = complement(sample);
    value tree = h.get(sample);
    // An object can't serve as a bool, so the write fails at the fifth port, byte 12.
    tree.at("phy_enable").get_array()[4] = value::object_type{};
    bytes block = flipped;
    EXPECT_FALSE(h.set(tree, block));
    // The first 12 bytes are the eight modes and the four enables before the bad one; they now
    // match the sample that the tree was read from.
    EXPECT_EQ(slice(block, 0, 12), slice(sample, 0, 12));
    EXPECT_EQ(slice(block, 12, 44), slice(flipped, 12, 44));
    ASSERT_EQ(h.log.entries.size(), 1u);
    EXPECT_EQ(h.log.entries[0].first, "\nWriting phy_enable: \n  Writing array index 4: \n    Expected bool");
}

} // namespace
} // namespace zar::core

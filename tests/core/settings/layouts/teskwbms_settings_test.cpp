/*
 * Checks the 156-byte block of teskwbms_settings and the sections inside it: the SPI ports, the
 * two wil connections and the gateway. Each of these has a member table that is matched with its
 * field list at compile time, and the conformance tests use the tables together with masks for
 * bits that no member owns. The remaining tests go through byte offsets and value trees, with most
 * care given to the SPI bytes, where three fields share five bits. A prepared block is finally
 * compared with a stored YAML file in both directions.
 */
#include "core/settings/layouts/teskwbms_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <gtest/gtest.h>

namespace zar::core {
namespace {

using namespace zar::test_support;
using namespace layout_checks;

// Entries are name, offset and size, with an empty name for bytes that have no key. Three of the
// 25 entries are unnamed, two of them side by side at 97 and 98, which leaves 22 keys. The last
// entry ends at 148 + 8 = 156.
constexpr std::array<documented_member, 25> wbms_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"can_terminations", 2, 8},
    {"dwcan_1", 10, 22},
    {"dwcan_2", 32, 22},
    {"net_enables_1", 54, 2},
    {"net_enables_2", 56, 2},
    {"net_enables_3", 58, 2},
    {"iso15765_offset", 60, 2},
    {"flags", 62, 4},
    {"ethernet", 66, 8},
    {"ethernet_2", 74, 16},
    {"pwr_man_timeout", 90, 4},
    {"pwr_man_enable", 94, 2},
    {"enable_network_on_boot", 96, 1},
    {"", 97, 1},
    {"", 98, 10},
    {"spi_config", 108, 2},
    {"wil_1", 110, 8},
    {"wil_2", 118, 8},
    {"wil_1_network_metadata_buff_count", 126, 2},
    {"wil_2_network_metadata_buff_count", 128, 2},
    {"gateway", 130, 16},
    {"net_enables_4", 146, 2},
    {"net_enables_5", 148, 8},
}};
// Changing a member means changing its table entry too, or the build stops here.
static_assert(field_list_matches<teskwbms_settings>(wbms_members));

// Offsets in the section tables count from the start of the section: port_b at 1 is byte 109 of
// the whole block, since spi_config starts at 108.
constexpr std::array<documented_member, 2> spi_port_members{{{"port_a", 0, 1}, {"port_b", 1, 1}}};
static_assert(field_list_matches<spi_port_settings>(spi_port_members));

// Six single bytes and a two-byte buffer size fill the section's eight bytes without a gap, so its
// conformance test needs no mask.
constexpr std::array<documented_member, 7> wil_members{{
    {"using_port_a", 0, 1},
    {"using_port_b", 1, 1},
    {"attempt_connect", 2, 1},
    {"fault_servicing_manager_id", 3, 1},
    {"fault_servicing_enable", 4, 1},
    {"wil_network_data_capture_enable", 5, 1},
    {"sensor_buffer_size", 6, 2},
}};
static_assert(field_list_matches<wil_connection_settings>(wil_members));

// The unnamed entry covers 12 bytes from offset 4, which are bytes 134 to 145 of the block because
// the gateway starts at 130.
constexpr std::array<documented_member, 3> gateway_members{{{"gateway_1", 0, 2}, {"gateway_2", 2, 2}, {"", 4, 12}}};
static_assert(field_list_matches<wbms_gateway_settings>(gateway_members));

// These two bytes make up gateway_1, and again gateway_2, in the table above.
constexpr std::array<documented_member, 2> gateway_setting_members{{{"network", 0, 1}, {"canfd_enable", 1, 1}}};
static_assert(field_list_matches<wbms_gateway_setting>(gateway_setting_members));

// The unnamed bits of the layout: flag bits 3 to 31 and bits 5 to 7 of both SPI bytes; the sections'
// tables add the gateway's reserved bytes 134 to 145.
TEST(teskwbms_settings, conforms_to_its_layout)
{
    // The flags take four bytes from 62. The mask 0xF8 covers bits 3 to 7 of the first one, and
    // the other three bytes are spare as a whole.
    std::vector<reserved_mask> unnamed = unnamed_flag_bits(62, 0xF8);
    unnamed.push_back({108, 0xE0});
    unnamed.push_back({109, 0xE0});
    const layout_table table = documented_layout<teskwbms_settings>(wbms_members, unnamed);
    expect_layout_conforms<teskwbms_settings>(table, readable_sample<teskwbms_settings>());
}

TEST(teskwbms_settings, sections_conform)
{
    // The masks are the same as for bytes 108 and 109 above, but placed at 0 and 1 because the
    // section is tested on its own here.
    expect_layout_conforms<spi_port_settings>(
        documented_layout<spi_port_settings>(spi_port_members, {{0, 0xE0}, {1, 0xE0}}),
        readable_sample<spi_port_settings>());
    expect_layout_conforms<wil_connection_settings>(documented_layout<wil_connection_settings>(wil_members),
                                                    readable_sample<wil_connection_settings>());
    expect_layout_conforms<wbms_gateway_settings>(documented_layout<wbms_gateway_settings>(gateway_members),
                                                  readable_sample<wbms_gateway_settings>());
}

TEST(teskwbms_settings, code_27_builds_the_layout)
{
    event_manager events;
    const auto serializer = create_settings_serializer(settings_codes::teskwbms, &events);
    // Later lines go through the pointer, so the test has to stop if the factory gives none.
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->size(), 156u);
    const bytes sample = readable_sample<teskwbms_settings>();
    // Equal size alone would not prove the right layout, so the factory's tree is compared with a
    // direct read of the type.
    EXPECT_EQ(serializer->get(sample.data(), 156), read_as<teskwbms_settings>(&events, sample));
}

TEST(teskwbms_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // Keys are counted when their first byte is inside the block. At 147 bytes net_enables_4,
    // which starts at 146, is cut in half but present, and net_enables_5 at 148 is missing. At 108
    // bytes spi_config is just outside, which leaves 14.
    expect_keys_by_length<teskwbms_settings>(wbms_members, {{156, 22}, {147, 21}, {108, 14}, {0, 0}});
}

// The fields sit one level deeper than the port, under "config", and error messages show that
// level as well.
value port_config(const char* onboard_external, const char* type, const char* mode)
{
    return object({{"config", object({{"onboard_external", onboard_external}, {"type", type}, {"mode", mode}})}});
}

TEST(teskwbms_settings, fields_read_and_write_at_their_offsets)
{
    // The SPI byte 0x0B is binary 01011: bit 0 set is External (isoSPI), bit 1 set is Raw, and
    // bits 2 to 4 hold 2, PMS Emulation. The byte 0x04 has both low bits clear and mode 1, Slave.
    // The flag order differs from the Morvane and Ulver2 layouts: here the USB check is bit 0, the
    // latency test bit 1 and the Ethernet flag bit 2.
    expect_probes<teskwbms_settings>({
        {"can_terminations", 2, {0x01, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000001)},
        {"iso15765_offset", 60, {0xFF, 0xFF}, s(-1)},
        {"flags",
         62,
         {0x04},
         object({{"disable_usb_check_on_boot", value(false)},
                 {"enable_latency_test", value(false)},
                 {"enable_pc_ethernet_comm", value(true)}})},
        {"pwr_man_timeout", 90, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"pwr_man_enable", 94, {0x01, 0x00}, "Power Management"},
        {"spi_config",
         108,
         {0x0B, 0x04},
         object({{"port_a", port_config("External (isoSPI)", "Raw", "PMS Emulation")},
                 {"port_b", port_config("Onboard", "WIL", "Slave")}})},
        {"wil_2",
         118,
         {0x01, 0x00, 0x01, 0x01, 0x00, 0x01, 0x34, 0x12},
         object({{"using_port_a", value(true)},
                 {"using_port_b", value(false)},
                 {"attempt_connect", value(true)},
                 {"fault_servicing_manager_id", "Manager 1"},
                 {"fault_servicing_enable", value(false)},
                 {"wil_network_data_capture_enable", value(true)},
                 {"sensor_buffer_size", u(0x1234)}})},
        {"wil_2_network_metadata_buff_count", 128, {0xFF, 0xFF}, u(0xFFFF)},
        {"gateway",
         130,
         {0x03, 0x01, 0x02, 0x00},
         object({{"gateway_1", object({{"network", "UDP Multicast"}, {"canfd_enable", value(true)}})},
                 {"gateway_2", object({{"network", "DWCAN 02"}, {"canfd_enable", value(false)}})}})},
        {"net_enables_4", 146, {0x34, 0x12}, u(0x1234)},
        {"net_enables_5", 148, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, u(0xFFFFFFFFFFFFFFFF)},
    });
}

// Puts a partial config under port_a and leaves port_b out, so that only the fields a row names
// may change.
value port_a(value config)
{
    return object({{"spi_config", object({{"port_a", object({{"config", std::move(config)}})}})}});
}

TEST(teskwbms_settings, spi_fields_change_their_own_bits_alone)
{
    // PMS Emulation is mode 2, and 2 << 2 = 0x08, so 0xE0 becomes 0xE8 with the spare bits 5 to 7
    // kept. Master is mode 0, so 0x1F loses bits 2 to 4 and becomes 0x03. In the row with a bad
    // mode, Raw has already set bit 1 (0xE2) by the time the mode fails, so a failed write may
    // leave earlier fields changed.
    expect_writes<teskwbms_settings>({
        {"mode over E0", port_a(object({{"mode", "PMS Emulation"}})), 108, {0xE0}, {0xE8}, ""},
        {"mode over 1F", port_a(object({{"mode", "Master"}})), 108, {0x1F}, {0x03}, ""},
        {"onboard_external alone", port_a(object({{"onboard_external", "Onboard"}})), 108, {0xFF}, {0xFE}, ""},
        {"a bad mode",
         port_a(object({{"type", "Raw"}, {"mode", "Fast"}})),
         108,
         {0xE0},
         {0xE2},
         "\nWriting spi_config: \n  Writing port_a: \n    Writing config: \n      Writing mode: \n"
         "        Invalid option: Fast"},
        {"a scalar for the port",
         object({{"spi_config", object({{"port_a", u(1)}})}}),
         108,
         {0x1F},
         {0x1F},
         "\nWriting spi_config: \n  Writing port_a: \n    zar::core::value error: Attempted to get non object value"},
        {"one flag alone",
         object({{"flags", object({{"enable_latency_test", value(false)}})}}),
         62,
         {0xFF, 0xFF, 0xFF, 0xFF},
         {0xFD, 0xFF, 0xFF, 0xFF},
         ""},
        {"a malformed address",
         object({{"ethernet_2", object({{"gateway", "1.2.3.4.5"}})}}),
         0,
         {},
         {},
         "\nWriting ethernet_2: \n  Writing gateway: \n    Invalid IPv4 address: 1.2.3.4.5"},
    });
}

TEST(teskwbms_settings, unnamed_numbers_read_na_and_are_kept)
{
    // 0xFF at 109 gives mode 7, since bits 2 to 4 are all set; the three spare bits above them do
    // not enter the number in the message. Gateway 2 has its network byte at 132 = 130 + 2.
    expect_unnamed_kept<teskwbms_settings>({
        {"spi_config",
         {"port_b", "config", "mode"},
         109,
         {0xFF},
         "\nReading spi_config: \n  Reading port_b: \n    Reading config: \n      Reading mode: \n"
         "        Invalid option: 7"},
        {"pwr_man_enable", {}, 94, {0x03, 0x00}, "\nReading pwr_man_enable: \n  Invalid option: 3"},
        {"gateway",
         {"gateway_2", "network"},
         132,
         {0x04},
         "\nReading gateway: \n  Reading gateway_2: \n    Reading network: \n      Invalid option: 4"},
    });
}

TEST(teskwbms_settings, a_failing_field_stops_the_write_there)
{
    // The manager id is the fourth byte of wil_1, so writing stops at 113 = 110 + 3. A negative
    // number for an unsigned word is refused and not wrapped to 0xFFFF.
    expect_first_failures<teskwbms_settings>({
        {"a manager without a label",
         [](value& tree) { tree.at("wil_1").at("fault_servicing_manager_id") = "Manager 2"; }, 110, 113,
         "\nWriting wil_1: \n  Writing fault_servicing_manager_id: \n    Invalid option: Manager 2"},
        {"negative network enables", [](value& tree) { tree.at("net_enables_4") = s(-1); }, 146, 146,
         "\nWriting net_enables_4: \n  Expected unsigned integer"},
    });
}

TEST(teskwbms_settings, golden_block_exports_and_imports_as_the_reviewed_yaml)
{
    bytes golden = readable_sample<teskwbms_settings>();
    // FE FF in iso15765_offset is -2, because the offset is signed in this layout; the stored YAML
    // therefore covers a negative number.
    put(golden, 60, {0xFE, 0xFF});
    expect_golden_round_trip<teskwbms_settings>(golden, golden_path("teskwbms_settings.golden.yml"));
}

} // namespace
} // namespace zar::core

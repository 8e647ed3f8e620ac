/*
 * Decodes the factory blocks built by the device simulator for five models and compares selected
 * fields with expected values. Expectations are lists of key path and value: one for what the
 * family shares and one for each model's own part. A table-driven case applies them to four models
 * and also checks the stream list. The fifth model reuses the shared list after its inapplicable
 * keys are filtered out. In both cases a helper takes a settings code and a block and hands the
 * decoded tree to a callback, which makes the comparisons.
 */
#include "devsim/models/toven3_defaults.hpp"
#include "tests/support/core/settings/decoded_fields.hpp"
#include "tests/support/core/settings/simulated_block.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The simulated TOVEN 3 family's factory blocks, written by the simulator at raw offsets, read
// by the host's serializers: both sides must agree on every field chosen.
namespace zar::core {
namespace {

using test_support::at_path;

using test_support::decoded_field;

// What the models' shared first part holds, with CMP and the Linux time source after it.
const std::vector<decoded_field>& family_fields()
{
    // Built on first use and kept for the whole run, so callers may hold the returned reference.
    // Choices such as baud rates are expected as label text, plain numbers as unsigned 64-bit
    // values. The first network mask, 0x20000025, has bits 0, 2, 5 and 29 set.
    static const std::vector<decoded_field> fields{
        {{"pwr_man_enable"}, value("Disabled")},
        {{"net_enables_1"}, value(std::uint64_t{0x20000025})},
        {{"can_terminations_1"}, value(std::uint64_t{0})},
        {{"dwcan_1", "baud_rate"}, value("500000")},
        {{"dwcan_1", "mode"}, value("Normal")},
        {{"dwcan_1", "timing_mode"}, value("Baud Rate")},
        {{"dwcan_1", "fd_baud_rate"}, value("2000000")},
        {{"dwcan_8", "baud_rate"}, value("500000")},
        {{"dwcan_7", "fd_baud_rate"}, value("2000000")},
        {{"lin_1", "baud_rate"}, value("19200")},
        {{"lin_2", "mode"}, value("Normal")},
        {{"kline_1", "baud_rate"}, value("10400")},
        {{"kline_1", "parity"}, value("None")},
        {{"kline_2", "spbrg"}, value(std::uint64_t{960})},
        {{"kline_2", "tx_message_spacing"}, value(std::uint64_t{50})},
        {{"misc_io_report_period"}, value(std::uint64_t{1000})},
        {{"ain_threshold"}, value(std::uint64_t{5})},
        {{"digital_io_threshold_ticks"}, value(std::uint64_t{1181})},
        {{"misc_io_initial_ddr"}, value(std::uint64_t{0})},
        {{"ethernet_2_1", "flags", "auto_negotiate"}, value(true)},
        {{"ethernet_2_1", "flags", "enable_tcp_ip"}, value(true)},
        {{"ethernet_2_1", "link_speed"}, value("100Mbps")},
        {{"ethernet_2_1", "ip"}, value("192.168.69.10")},
        {{"ethernet_2_1", "net_mask"}, value("255.255.255.0")},
        {{"ethernet_2_1", "gateway"}, value("192.168.69.1")},
        {{"ethernet_2_2", "flags", "auto_negotiate"}, value(true)},
        {{"ethernet_2_2", "flags", "enable_tcp_ip"}, value(false)},
        {{"linux_settings", "allow_boot"}, value(true)},
        {{"linux_settings", "use_external_wifi_antenna"}, value("Internal")},
        {{"linux_settings", "ethernet_config_port"}, value("USB")},
        {{"cmp_global", "cmp_enabled"}, value(false)},
        {{"cmp_global", "device_id"}, value(std::uint64_t{1})},
        {{"network_time_sync"}, value("Auto")},
    };
    return fields;
}

// What only the TOVEN 3 holds.
const std::vector<decoded_field>& toven3_own_fields()
{
    // Several runs of like sections are sampled at both ends, for example dwcan_9 with dwcan_16
    // and lin_3 with lin_8, so an offset error that builds up along a run shows at its end. The
    // 0x18 in net_enables_2 is bits 3 and 4.
    static const std::vector<decoded_field> fields{
        {{"dwcan_9", "baud_rate"}, value("500000")},
        {{"dwcan_16", "baud_rate"}, value("500000")},
        {{"dwcan_16", "fd_baud_rate"}, value("2000000")},
        {{"swcan_1", "baud_rate"}, value("33333")},
        {{"swcan_2", "baud_rate"}, value("33333")},
        {{"lsftcan_1", "baud_rate"}, value("125000")},
        {{"lsftcan_2", "baud_rate"}, value("125000")},
        {{"lin_3", "baud_rate"}, value("19200")},
        {{"lin_8", "mode"}, value("Normal")},
        {{"kline_3", "baud_rate"}, value("10400")},
        {{"kline_6", "tx_byte_spacing"}, value(std::uint64_t{5})},
        {{"ethernet_2_3", "flags", "auto_negotiate"}, value(true)},
        {{"ethernet_2_3", "flags", "enable_tcp_ip"}, value(false)},
        {{"selectable_network_1"}, value("DW CAN")},
        {{"selectable_network_2"}, value("DW CAN")},
        {{"net_enables_2"}, value(std::uint64_t{0x18})},
        {{"can_terminations_2"}, value(std::uint64_t{0})},
    };
    return fields;
}

// What only the TOVEN3 FlexRay holds.
const std::vector<decoded_field>& toven3_flexray_own_fields()
{
    // Kept apart from the TOVEN 3 list because the runs end sooner, with dwcan_15 and kline_4, and
    // because net_enables_2 is 0 here instead of 0x18. The termination entries have paths of three
    // keys, since the channels sit one level deeper.
    static const std::vector<decoded_field> fields{
        {{"dwcan_9", "baud_rate"}, value("500000")},
        {{"dwcan_15", "fd_baud_rate"}, value("2000000")},
        {{"ethernet_2_3", "flags", "enable_tcp_ip"}, value(false)},
        {{"lin_3", "baud_rate"}, value("19200")},
        {{"lin_4", "mode"}, value("Normal")},
        {{"kline_3", "baud_rate"}, value("10400")},
        {{"kline_4", "tx_message_spacing"}, value(std::uint64_t{50})},
        {{"net_enables_2"}, value(std::uint64_t{0})},
        {{"can_terminations_2"}, value(std::uint64_t{0})},
        {{"flex_mode"}, value("Disabled")},
        {{"flex_termination", "channels", "channel_1a"}, value("Disabled")},
        {{"flex_termination", "channels", "channel_1b"}, value("Disabled")},
        {{"flex_termination", "channels", "channel_2a"}, value("Disabled")},
        {{"iso_tester_pullup_enable"}, value(std::uint64_t{0})},
    };
    return fields;
}

// What only the TOVEN3 T1S/LIN holds: every port alike, checked on the first and the last.
const std::vector<decoded_field>& toven3_t1s_lin_own_fields()
{
    // The lambda is called on the spot, so the list can be filled by a loop and still be a const
    // static that is built once.
    static const std::vector<decoded_field> fields = [] {
        // Fields that do not depend on a port; 12 more follow for each of the two ports, making
        // 29.
        std::vector<decoded_field> made{
            {{"lin_3", "baud_rate"}, value("19200")},
            {{"lin_10", "baud_rate"}, value("19200")},
            {{"kline_4", "baud_rate"}, value("10400")},
            {{"net_enables_2"}, value(std::uint64_t{0})},
            {{"iso_tester_pullup_enable"}, value(std::uint64_t{0})},
        };
        // The loop variable is a std::string on purpose: each literal is converted, so that the
        // additions below join text. Two character pointers could not be added.
        for (const std::string port : {"1", "8"}) {
            // A port is spread over three top-level sections; for port 1 these are eth_t1s_1,
            // t1s_1 and t1s_1_ext.
            const std::vector<decoded_field> per_port{
                {{"eth_t1s_" + port, "link_speed"}, value("10Mbps")},
                {{"eth_t1s_" + port, "flags", "full_duplex"}, value(false)},
                {{"eth_t1s_" + port, "flags", "auto_negotiate"}, value(false)},
                {{"eth_t1s_" + port, "flags", "enable_tcp_ip"}, value(false)},
                {{"t1s_" + port, "flags", "enable_plca"}, value(true)},
                {{"t1s_" + port, "flags", "enable_termination"}, value(false)},
                {{"t1s_" + port, "local_id"}, value(std::uint64_t{0})},
                {{"t1s_" + port, "max_num_nodes"}, value(std::uint64_t{8})},
                {{"t1s_" + port, "to_timer"}, value(std::uint64_t{32})},
                {{"t1s_" + port, "max_burst_count"}, value(std::uint64_t{0})},
                {{"t1s_" + port, "burst_timer"}, value(std::uint64_t{128})},
                {{"t1s_" + port + "_ext", "enable_multi_id"}, value(false)},
            };
            made.insert(made.end(), per_port.begin(), per_port.end());
        }
        return made;
    }();
    return fields;
}

// Ten disabled streams on the first interface, numbered from 1, to the broadcast address, carrying nothing.
void expect_factory_streams(const value& tree)
{
    const auto& streams = tree.at("cmp_stream_data").get_array();
    // Ends only this function and not the calling test, so a wrong count is reported without a run
    // of element errors.
    ASSERT_EQ(streams.size(), 10u);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const value& stream = streams[i];
        // The index is appended because the checks are the same for each stream and a failure
        // would not otherwise say which one it was.
        EXPECT_EQ(at_path(stream, {"flags", "bstream_enabled"}), value(false)) << i;
        EXPECT_EQ(at_path(stream, {"flags", "eth_module"}), value(std::uint64_t{0})) << i;
        // Ids are one ahead of the index: stream 0 holds 1 and stream 9 holds 10.
        EXPECT_EQ(stream.at("stream_id"), value(std::uint64_t{i + 1})) << i;
        EXPECT_EQ(stream.at("dest_addr"), value("ff:ff:ff:ff:ff:ff")) << i;
        EXPECT_EQ(stream.at("net_enables_1"), value(std::uint64_t{0})) << i;
        EXPECT_EQ(stream.at("net_enables_2"), value(std::uint64_t{0})) << i;
    }
}

// One row of the table below. The block is owned by the row, but own_fields is a reference, so its
// list has to outlive the row; the lists used are statics and meet that.
struct simulated_block {
    const char* model;
    settings_code code;
    std::vector<std::uint8_t> block;
    const std::vector<decoded_field>& own_fields;
};

// This model adds a single expectation to the shared ones, so a constant serves in place of a
// function. The outer braces are the list, the next pair its one entry.
const std::vector<decoded_field> salk2_own_fields{{{"iso_tester_pullup_enable"}, value(std::uint64_t{0})}};

// The callback sees only the decoded tree; the way back to bytes is left to
// expect_block_reads_back.
TEST(Toven3SimulatedDefaults, DecodeToTheChosenFactorySettingsAndEncodeBackByteForByte)
{
    // Each row pairs a settings code with the simulator function for the same model. A mismatch
    // would decode a block by another layout, so a new model needs its code, block and field list
    // added together.
    const simulated_block blocks[] = {
        {"TOVEN 3", settings_codes::toven3, devsim::toven3_default_settings(), toven3_own_fields()},
        {"SALK 2", settings_codes::salk2, devsim::salk2_default_settings(), salk2_own_fields},
        {"TOVEN3 FlexRay", settings_codes::toven3_flexray, devsim::toven3_flexray_default_settings(),
         toven3_flexray_own_fields()},
        {"TOVEN3 T1S/LIN", settings_codes::toven3_t1s_lin, devsim::toven3_t1s_lin_default_settings(),
         toven3_t1s_lin_own_fields()},
    };
    for (const auto& b : blocks) {
        // The shared fields are checked for four models, so a failing path alone would not
        // identify the block.
        SCOPED_TRACE(b.model);
        test_support::expect_block_reads_back(b.code, b.block, [&b](const value& tree) {
            // The shared lists come first and the model's own list after them, so a misplaced
            // common part is reported ahead of the differences it causes further on.
            test_support::expect_fields(tree, family_fields());
            test_support::expect_fields(tree, test_support::simulated_gptp_fields());
            test_support::expect_fields(tree, b.own_fields);
            expect_factory_streams(tree);
        });
    }
}

// The Tramel holds the family's values in its own order, without terminations, a second Ethernet
// port, CMP or a Linux time source.
TEST(Toven3SimulatedDefaults, DecodeTheTramelsBlockToTheFamilysValues)
{
    // A local copy, because the shared list is const and used by the other case as well.
    std::vector<decoded_field> fields;
    for (const auto& field : family_fields()) {
        // The first key of the path names the top-level section, so one comparison drops the
        // fields nested under it too: both cmp_global entries go with a single test. It relies on
        // each path having at least one key.
        const std::string& key = field.path.front();
        // Removes 6 of the 33 shared entries and leaves 27, to which the three below are added.
        if (key != "can_terminations_1" && key != "ethernet_2_2" && key != "cmp_global" && key != "network_time_sync")
            fields.push_back(field);
    }
    // Not in the shared list, so checked for this model alone; the value 3 is bits 0 and 1.
    fields.push_back({{"disk", "disk_enables"}, value(std::uint64_t{3})});
    fields.push_back({{"flags", "enable_latency_test"}, value(false)});
    fields.push_back({{"time_sync", "master_enable"}, value(false)});
    // The field list is captured by reference and is complete by now, so additions belong above
    // this call.
    test_support::expect_block_reads_back(settings_codes::orvix_tramel, devsim::tramel_default_settings(),
                                          [&fields](const value& tree) {
                                              test_support::expect_fields(tree, fields);
                                              test_support::expect_fields(tree, test_support::simulated_gptp_fields());
                                              // Filtering only stops these keys from being
                                              // compared. The absence checks go further and fail
                                              // if the layout starts to produce one of them.
                                              EXPECT_FALSE(tree.contains("cmp_global"));
                                              EXPECT_FALSE(tree.contains("can_terminations_1"));
                                              EXPECT_FALSE(tree.contains("ethernet_2_2"));
                                          });
}

} // namespace
} // namespace zar::core

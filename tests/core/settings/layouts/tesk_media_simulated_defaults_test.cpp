/*
 * Decodes the simulated factory blocks of three devices and compares chosen fields with expected
 * values. A common list is built first for all three; the Kelder and A2B builders then add the
 * sections their own layouts have. The test pairs each list with its settings code and block and
 * passes them to a shared helper, whose callback checks the decoded tree.
 */
#include "devsim/models/tesk_media_defaults.hpp"
#include "tests/support/core/settings/decoded_fields.hpp"
#include "tests/support/core/settings/simulated_block.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The simulated Kelder 2's, Kelder 3's and A2B's factory blocks, written by the simulator at raw
// offsets, read by the host's serializers: both sides must agree on every field chosen.
namespace zar::core {
namespace {

using test_support::decoded_field;

// The argument is the key of the Ethernet section, "eth" for the Kelders and "ethernet" for the
// A2B. A value changed here changes the expectation for all three devices.
std::vector<decoded_field> shared_fields(const char* ethernet)
{
    std::vector<decoded_field> fields{
        {{"dwcan_1", "baud_rate"}, value("500000")},
        {{"dwcan_1", "fd_baud_rate"}, value("2000000")},
        {{"dwcan_2", "baud_rate"}, value("500000")},
        {{"dwcan_2", "mode"}, value("Normal")},
        {{"lin_1", "baud_rate"}, value("19200")},
        {{"lin_1", "mode"}, value("Normal")},
        {{"kline_1", "baud_rate"}, value("10400")},
        {{"kline_1", "tx_message_spacing"}, value(std::uint64_t{50})},
        {{"can_terminations"}, value(std::uint64_t{0})},
        {{"reporting", "flags", "temp_enable"}, value(true)},
        {{"reporting", "flags", "fan_speed_enable"}, value(false)},
        {{"reporting", "temperature_interval_ms"}, value(std::uint64_t{1000})},
        {{ethernet, "flags", "full_duplex"}, value(true)},
        {{ethernet, "flags", "auto_negotiate"}, value(true)},
        {{ethernet, "flags", "enable_tcp_ip"}, value(true)},
        {{ethernet, "link_speed"}, value("100Mbps")},
        {{ethernet, "ip"}, value("192.168.69.10")},
        {{ethernet, "net_mask"}, value("255.255.255.0")},
        {{ethernet, "gateway"}, value("192.168.69.1")},
    };
    // Both iterators must belong to one vector, so this relies on the two calls returning a
    // reference to the same object.
    fields.insert(fields.end(), test_support::simulated_gptp_fields().begin(),
                  test_support::simulated_gptp_fields().end());
    return fields;
}

// The two Kelders differ here only in the number of T1S ports, 2 or 6, with six fields added for
// each port.
std::vector<decoded_field> kelder_fields(int t1s_ports)
{
    std::vector<decoded_field> fields = shared_fields("eth");
    // Bits 0, 5, 29 and 36 are set.
    fields.push_back({{"net_enables_1"}, value(std::uint64_t{0x1020000021})});
    fields.push_back({{"eth_t1", "flags", "full_duplex"}, value(true)});
    fields.push_back({{"eth_t1", "flags", "auto_negotiate"}, value(false)});
    fields.push_back({{"eth_t1", "link_speed"}, value("100Mbps")});
    // Ports count from 1, because the number is part of the section names, from "eth_t1s_1" and
    // "t1s_1" on.
    for (int i = 1; i <= t1s_ports; ++i) {
        const std::string n = std::to_string(i);
        fields.push_back({{"eth_t1s_" + n, "flags", "full_duplex"}, value(false)});
        fields.push_back({{"eth_t1s_" + n, "link_speed"}, value("10Mbps")});
        fields.push_back({{"t1s_" + n, "flags", "enable_plca"}, value(true)});
        // The expected id equals the port number, so two ports swapped by either side would be
        // noticed.
        fields.push_back({{"t1s_" + n, "local_id"}, value(std::uint64_t(i))});
        fields.push_back({{"t1s_" + n, "max_num_nodes"}, value(std::uint64_t{8})});
        fields.push_back({{"t1s_" + n, "to_timer"}, value(std::uint64_t{32})});
    }
    return fields;
}

std::vector<decoded_field> a2b_fields()
{
    std::vector<decoded_field> fields = shared_fields("ethernet");
    // Bits 0, 5, 29, 58 and 59 are set; the first three are also set in the Kelder value.
    fields.push_back({{"net_enables_1"}, value(std::uint64_t{0x0C00000020000021})});
    for (const char* a2b : {"monitor", "node"}) {
        fields.push_back({{a2b, "tdm"}, value("TDM8")});
        fields.push_back({{a2b, "flags", "channel_size"}, value("32-bit")});
        fields.push_back({{a2b, "upstream_channel_offset"}, value(std::uint64_t{0})});
    }
    // The two sections agree in the fields checked by the loop and are told apart by node_type
    // alone.
    fields.push_back({{"monitor", "node_type"}, value("Monitor")});
    fields.push_back({{"node", "node_type"}, value("Subordinate")});
    return fields;
}

struct tesk_block {
    const char* model;
    settings_code code;
    std::vector<std::uint8_t> block;
    std::vector<decoded_field> fields;
};

TEST(TeskMediaSimulatedDefaults, DecodeToTheChosenFactorySettingsAndEncodeBackByteForByte)
{
    // The port counts 2 and 6 must match the numbered T1S sections in the layouts, as the paths
    // are built from them.
    const tesk_block blocks[] = {
        {"Kelder 2", settings_codes::teskkelder2, devsim::kelder2_default_settings(), kelder_fields(2)},
        {"Kelder 3", settings_codes::teskkelder3, devsim::kelder3_default_settings(), kelder_fields(6)},
        {"A2B", settings_codes::teska2b, devsim::a2b_default_settings(), a2b_fields()},
    };
    // The model name is traced because a failure inside the shared helper would not otherwise say
    // which device it concerns.
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.model);
        test_support::expect_block_reads_back(b.code, b.block,
                                              [&b](const value& tree) { test_support::expect_fields(tree, b.fields); });
    }
}

} // namespace
} // namespace zar::core

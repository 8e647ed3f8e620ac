/*
 * Checks the simulated loggers' factory blocks in both directions: decoded to chosen fields, then
 * encoded back to the same bytes. Expected fields are kept in shared and per-model lists, and a
 * table row points to the lists that apply to its model. The test hands code and block to the
 * read-back helper along with a callback that compares the decoded tree with those lists. A
 * default that several models share is thus edited in one list, while a field found in no list is
 * covered by the byte comparison alone.
 */
#include "devsim/models/logger_defaults.hpp"
#include "tests/support/core/settings/decoded_fields.hpp"
#include "tests/support/core/settings/simulated_block.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The simulated loggers' factory blocks, written by the simulator at raw offsets, read by the host's
// serializers: both sides must agree on every field chosen.
namespace zar::core {
namespace {

using test_support::decoded_field;

// What every logger block holds.
const std::vector<decoded_field> logger_common_fields{
    {{"net_enables_1"}, value(std::uint64_t{0x25})},
    {{"dwcan_1", "baud_rate"}, value("500000")},
    {{"dwcan_1", "fd_baud_rate"}, value("2000000")},
    {{"dwcan_2", "mode"}, value("Normal")},
    {{"lin_1", "baud_rate"}, value("19200")},
    {{"kline_1", "baud_rate"}, value("10400")},
    {{"kline_1", "parity"}, value("None")},
    {{"kline_1", "tx_message_spacing"}, value(std::uint64_t{50})},
    {{"reporting", "temperature_interval_ms"}, value(std::uint64_t{1000})},
    {{"reporting", "io_interval_ms"}, value(std::uint64_t{1000})},
    {{"reporting", "fan_speed_interval_ms"}, value(std::uint64_t{1000})},
};

// The automotive Ethernet ports in mode Auto at 100 Mbit/s.
std::vector<decoded_field> ae_ports_fields(int count)
{
    std::vector<decoded_field> fields;
    // Port names count from 1, so a count of 2 gives ae_1 and ae_2 with three fields apiece, six
    // in all. A count of 0 gives an empty list, which would check nothing.
    for (int i = 1; i <= count; ++i) {
        const std::string port = "ae_" + std::to_string(i);
        fields.push_back({{port, "mode"}, value("Auto")});
        // Speed and PHY mode lie one level deeper than the mode, inside the port's flags.
        fields.push_back({{port, "flags", "link_speed"}, value("100Mbps")});
        fields.push_back({{port, "flags", "phy_mode"}, value("IEEE")});
    }
    return fields;
}

// The factory address on Ethernet 01, where the port has the Ethernet record.
const std::vector<decoded_field> logger_ethernet_fields{
    {{"ethernet_1", "flags", "enable_tcp_ip"}, value(true)},  {{"ethernet_1", "ip"}, value("192.168.69.10")},
    {{"ethernet_1", "gateway"}, value("192.168.69.1")},       {{"ethernet_2", "flags", "auto_negotiate"}, value(true)},
    {{"ethernet_2", "flags", "enable_tcp_ip"}, value(false)},
};

// Samples some of the numbered records instead of listing them all. The two ae ports are checked
// by mode alone, without the link speed and PHY mode that ae_ports_fields expects.
const std::vector<decoded_field> sennet_own_fields{
    {{"dwcan_8", "baud_rate"}, value("500000")}, {{"dwcan_7", "fd_baud_rate"}, value("2000000")},
    {{"swcan_1", "baud_rate"}, value("33333")},  {{"swcan_2", "baud_rate"}, value("33333")},
    {{"can_switch_mode"}, value("DW CAN")},      {{"ae_1", "mode"}, value("Auto")},
    {{"ae_12", "mode"}, value("Auto")},
};

// This model's row leaves out logger_ethernet_fields, because the factory address is expected on
// ethernet_10g_1 and not on ethernet_1. The mode of ae_16 is also in the sixteen-port list, so a
// changed default must be edited in both places.
const std::vector<decoded_field> sennet2_own_fields{
    {{"dwcan_8", "fd_baud_rate"}, value("2000000")},
    {{"dwcan_7", "baud_rate"}, value("500000")},
    {{"lin_2", "baud_rate"}, value("19200")},
    {{"kline_2", "baud_rate"}, value("10400")},
    {{"ae_16", "mode"}, value("Auto")},
    // The factory address on the first 10G port, and every 10G port at 10 Gbit/s.
    {{"ethernet_10g_1", "flags", "enable_tcp_ip"}, value(true)},
    {{"ethernet_10g_1", "ip"}, value("192.168.69.10")},
    {{"ethernet_10g_1", "net_mask"}, value("255.255.255.0")},
    {{"ethernet_10g_1", "gateway"}, value("192.168.69.1")},
    {{"ethernet_10g_1", "link_speed"}, value("10Gbps")},
    {{"ethernet_10g_2", "flags", "enable_tcp_ip"}, value(false)},
    {{"ethernet_10g_2", "flags", "full_duplex"}, value(true)},
    {{"ethernet_10g_2", "link_speed"}, value("10Gbps")},
    {{"ethernet_10g_3", "flags", "auto_negotiate"}, value(true)},
    {{"ethernet_10g_3", "flags", "mode"}, value(true)},
    {{"ethernet_10g_3", "link_speed"}, value("10Gbps")},
};

// Adds two higher-numbered CAN records to the common list, which stops at dwcan_2. The SFP module
// has its own list because the Morvane 2 row uses it too.
const std::vector<decoded_field> morvane_own_fields{
    {{"dwcan_5", "baud_rate"}, value("500000")},
    {{"dwcan_8", "baud_rate"}, value("500000")},
};

// The KM-A module in SFP Ethernet 01.
const std::vector<decoded_field> morvane_sfp_fields{
    {{"ethernet_1", "extended_flags", "sfp_port_id"}, value("KM-A")},
};

// Picks LIN and K-line records with two-digit numbers, beyond the first ones that the common list
// covers.
const std::vector<decoded_field> morvane2_own_fields{
    {{"dwcan_4", "baud_rate"}, value("500000")},
    {{"lin_10", "baud_rate"}, value("19200")},
    {{"lin_16", "mode"}, value("Normal")},
    {{"kline_10", "baud_rate"}, value("10400")},
    // The 100BASE-T1 ports at their fixed speed.
    {{"eth_t1_1", "link_speed"}, value("100Mbps")},
    {{"eth_t1_1", "flags", "full_duplex"}, value(true)},
    {{"eth_t1_1", "flags", "auto_negotiate"}, value(false)},
    {{"eth_t1_2", "link_speed"}, value("100Mbps")},
    {{"eth_t1_2", "flags", "full_duplex"}, value(true)},
};

// The row owns its block but merely points to its field lists, which must outlive it. They are
// namespace constants, the list behind the gptp reference, or locals of the test.
struct logger_block {
    const char* model;
    settings_code code;
    std::vector<std::uint8_t> block;
    std::vector<const std::vector<decoded_field>*> fields;
};

TEST(LoggerSimulatedDefaults, DecodeToTheChosenFactorySettingsAndEncodeBackByteForByte)
{
    const std::vector<decoded_field>& gptp = test_support::simulated_gptp_fields();
    // The generated lists need names because the table stores their addresses; the result of a
    // call is a temporary and has no address to take.
    const std::vector<decoded_field> two_ae_ports = ae_ports_fields(2);
    const std::vector<decoded_field> sixteen_ae_ports = ae_ports_fields(16);
    // Blocks are built here, before the loop starts, unlike a table of functions called row by
    // row.
    const logger_block blocks[] = {
        {"Sennet",
         settings_codes::tesksennet,
         devsim::sennet_default_settings(),
         {&logger_common_fields, &logger_ethernet_fields, &sennet_own_fields, &gptp}},
        {"Sennet 2",
         settings_codes::tesksennet2,
         devsim::sennet2_default_settings(),
         {&logger_common_fields, &sennet2_own_fields, &sixteen_ae_ports, &gptp}},
        {"Morvane",
         settings_codes::teskmorvane,
         devsim::morvane_default_settings(),
         {&logger_common_fields, &logger_ethernet_fields, &morvane_own_fields, &morvane_sfp_fields, &two_ae_ports,
          &gptp}},
        {"Morvane 2",
         settings_codes::teskmorvane2,
         devsim::morvane2_default_settings(),
         {&logger_common_fields, &logger_ethernet_fields, &morvane_sfp_fields, &morvane2_own_fields, &gptp}},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.model);
        // The callback receives the decoded tree, so the lists of a row are compared with one and
        // the same reading of the block.
        test_support::expect_block_reads_back(b.code, b.block, [&b](const value& tree) {
            for (const auto* fields : b.fields)
                test_support::expect_fields(tree, *fields);
        });
    }
}

} // namespace
} // namespace zar::core

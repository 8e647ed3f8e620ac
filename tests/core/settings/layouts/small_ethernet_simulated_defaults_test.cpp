/*
 * Decodes the factory blocks of seven simulated devices with the host's settings code and compares
 * selected fields with values written out here. Small builders return lists of paths and expected
 * values for a port or a group of settings, and the function with joins them into one list per
 * device. The test puts code, block and list into a table and hands each row to a shared helper,
 * with a callback that checks the decoded tree. Fields not listed are not compared by that
 * callback.
 */
#include "core/settings/settings_code.hpp"
#include "core/value/value.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "tests/support/core/settings/decoded_fields.hpp"
#include "tests/support/core/settings/simulated_block.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The simulated Lusk, Ulver 2, Norrel and Hadrel factory blocks, written by the simulator at raw
// offsets, read by the host's serializers: both sides must agree on every field chosen.
namespace zar::core {
namespace {

using test_support::decoded_field;

// One table row. The block is a copy of the simulator's bytes, and fields lists what its decoded
// tree must contain.
struct small_eth_block {
    const char* model;
    settings_code code;
    std::vector<std::uint8_t> block;
    std::vector<decoded_field> fields;
};

// Takes the first list by value, so the caller's list stays as it was, which matters for the
// shared switch_prefix_chosen. Calls can be nested to join more lists; a path given twice is kept
// twice.
std::vector<decoded_field> with(std::vector<decoded_field> fields, const std::vector<decoded_field>& more)
{
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// The port name is a parameter because the layouts use different keys for the same kind of
// section: "ethernet", "eth", "ethernet2" and "ethernet_2" in the table below. Here link_speed
// sits beside flags.
std::vector<decoded_field> factory_tcp_ip(const std::string& port)
{
    return {
        {{port, "flags", "enable_tcp_ip"}, value(true)}, {{port, "flags", "full_duplex"}, value(true)},
        {{port, "link_speed"}, value("100Mbps")},        {{port, "ip"}, value("192.168.69.10")},
        {{port, "net_mask"}, value("255.255.255.0")},    {{port, "gateway"}, value("192.168.69.1")},
    };
}

// In this kind of port link_speed is found inside flags, and mode is a label beside flags. The
// builders are therefore not interchangeable, even where they expect the same speed.
std::vector<decoded_field> auto_100mbps(const std::string& port)
{
    return {
        {{port, "mode"}, value("Auto")},
        {{port, "flags", "link_speed"}, value("100Mbps")},
        {{port, "flags", "phy_mode"}, value("IEEE")},
        {{port, "flags", "mac_spoofing_enabled"}, value(false)},
    };
}

// For these ports mode is a boolean inside flags, and link_speed is back at port level.
std::vector<decoded_field> lusk3_port(const std::string& port)
{
    return {
        {{port, "flags", "full_duplex"}, value(true)}, {{port, "flags", "auto_negotiate"}, value(true)},
        {{port, "flags", "mode"}, value(true)},        {{port, "flags", "link_mode"}, value(false)},
        {{port, "link_speed"}, value("10Gbps")},
    };
}

// Expected of Norrel, NorrelXL and Hadrel alike, so a changed default in one of them needs its own
// list. As bit masks, 0x0025 has bits 0, 2 and 5 set, and 0x2000 has bit 13.
const std::vector<decoded_field> switch_prefix_chosen = {
    {{"dwcan_1", "baud_rate"}, value("500000")},       {{"dwcan_1", "fd_baud_rate"}, value("2000000")},
    {{"dwcan_2", "baud_rate"}, value("500000")},       {{"lin_1", "baud_rate"}, value("19200")},
    {{"kline_1", "baud_rate"}, value("10400")},        {{"kline_1", "tx_message_spacing"}, value(std::uint64_t{50})},
    {{"net_enables_1"}, value(std::uint64_t{0x0025})}, {{"net_enables_2"}, value(std::uint64_t{0x2000})},
};

// Adds four fields for each port in enabled; fast only selects which of those expect "Auto" as
// speed instead of "1000Mbps". A port listed in fast but not in enabled adds nothing.
std::vector<decoded_field> norrel_switch(const std::vector<std::size_t>& enabled, const std::vector<std::size_t>& fast)
{
    std::vector<decoded_field> fields;
    for (const std::size_t port : enabled) {
        // The port number becomes the last path element as text, counted from 0.
        const std::string i = std::to_string(port);
        const bool auto_speed = std::find(fast.begin(), fast.end(), port) != fast.end();
        fields.push_back({{"switch_settings", "phy_enable", i}, value(true)});
        fields.push_back({{"switch_settings", "phy_mode", i}, value("Auto")});
        fields.push_back({{"switch_settings", "phy_speed", i}, value(auto_speed ? "Auto" : "1000Mbps")});
        fields.push_back({{"switch_settings", "legacy_mode", i}, value("IEEE")});
    }
    return fields;
}

// Gives 0 to count - 1, so 8 yields ports 0 to 7, and 0 yields an empty list.
std::vector<std::size_t> ports_below(std::size_t count)
{
    std::vector<std::size_t> ports;
    for (std::size_t i = 0; i < count; ++i)
        ports.push_back(i);
    return ports;
}

TEST(SmallEthernetSimulatedDefaults, DecodeToTheChosenFactorySettingsAndEncodeBackByteForByte)
{
    // Norrel expects 8 ports with 6 and 7 at "Auto" speed, which makes 8 * 4 = 32 switch fields;
    // NorrelXL expects 18 ports with 8 and 17, which makes 72. In the Lusk T1S row the 1 is
    // widened to 64 bits before shifting, since bit 36 does not fit a 32-bit integer. The nesting
    // of with calls only joins lists and gives no field precedence over another.
    const small_eth_block blocks[] = {
        {"Lusk 2", settings_codes::tesklusk2, devsim::lusk2_default_settings(),
         with(auto_100mbps("ae_1"),
              {{{"net_enables_2"}, value(std::uint64_t{0x2000})}, {{"net_enables_3"}, value(std::uint64_t{0x0010})}})},
        {"Lusk 3", settings_codes::tesklusk3, devsim::lusk3_default_settings(),
         with(with(lusk3_port("auto_eth"), lusk3_port("eth10g")),
              {{{"net_enables_2"}, value(std::uint64_t{0x2000})}, {{"net_enables_3"}, value(std::uint64_t{0x0010})}})},
        {"Lusk T1S", settings_codes::teskluskt1s, devsim::lusk_t1s_default_settings(),
         with(with(factory_tcp_ip("ethernet"), test_support::simulated_gptp_fields()),
              {
                  {{"net_enables_1"}, value(std::uint64_t{1} << 29 | std::uint64_t{1} << 36)},
                  {{"reporting", "flags", "temp_enable"}, value(true)},
                  {{"reporting", "temperature_interval_ms"}, value(std::uint64_t{1000})},
                  {{"eth_t1s", "link_speed"}, value("10Mbps")},
                  {{"eth_t1s", "flags", "full_duplex"}, value(false)},
                  {{"t1s", "max_num_nodes"}, value(std::uint64_t{8})},
                  {{"t1s", "local_id"}, value(std::uint64_t{1})},
                  {{"t1s", "flags", "enable_plca"}, value(true)},
              })},
        {"Ulver 2", settings_codes::teskulver2, devsim::ulver2_default_settings(),
         with(with(auto_100mbps("ae_1"), auto_100mbps("ae_2")),
              with(with(factory_tcp_ip("eth"), test_support::simulated_gptp_fields()),
                   {
                       {{"dwcan_1", "baud_rate"}, value("500000")},
                       {{"dwcan_2", "baud_rate"}, value("500000")},
                       {{"dwcan_2", "fd_baud_rate"}, value("2000000")},
                       {{"lin_1", "baud_rate"}, value("19200")},
                       {{"kline_1", "baud_rate"}, value("10400")},
                       {{"kline_1", "parity"}, value("None")},
                       {{"net_enables_1"}, value(std::uint64_t{0x0003})},
                       {{"net_enables_2"}, value(std::uint64_t{0x2000})},
                       {{"net_enables_3"}, value(std::uint64_t{0x0030})},
                       {{"reporting", "flags", "temp_enable"}, value(true)},
                       {{"reporting", "temperature_interval_ms"}, value(std::uint64_t{1000})},
                   }))},
        {"Norrel", settings_codes::tesknorrel, devsim::norrel_default_settings(),
         with(with(switch_prefix_chosen, norrel_switch(ports_below(8), {6, 7})), factory_tcp_ip("ethernet2"))},
        {"NorrelXL", settings_codes::tesknorrel_xl, devsim::norrel_xl_default_settings(),
         with(with(switch_prefix_chosen, norrel_switch(ports_below(18), {8, 17})), factory_tcp_ip("ethernet2"))},
        {"Hadrel", settings_codes::teskhadrel, devsim::hadrel_default_settings(),
         with(switch_prefix_chosen, factory_tcp_ip("ethernet_2"))},
    };
    // The trace puts the model name into failure messages, as all rows run through the same code.
    // The callback holds a reference to the row, which lives until the end of the test.
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.model);
        test_support::expect_block_reads_back(b.code, b.block,
                                              [&b](const value& tree) { test_support::expect_fields(tree, b.fields); });
    }
}

} // namespace
} // namespace zar::core

#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "devsim/models/logger_defaults.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The simulated loggers' factory blocks, written by the simulator at raw offsets, read by the host's
// serializers: both sides must agree on every field chosen.
namespace zar::core {
namespace {

using test_support::at_path;

struct logger_chosen {
    std::vector<std::string> path;
    value expected;
};

// What every logger block holds.
const std::vector<logger_chosen> logger_common_fields{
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

// The factory address on Ethernet 01, where the port has the Ethernet record.
const std::vector<logger_chosen> logger_ethernet_fields{
    {{"ethernet_1", "flags", "enable_tcp_ip"}, value(true)},  {{"ethernet_1", "ip"}, value("192.168.69.10")},
    {{"ethernet_1", "gateway"}, value("192.168.69.1")},       {{"ethernet_2", "flags", "auto_negotiate"}, value(true)},
    {{"ethernet_2", "flags", "enable_tcp_ip"}, value(false)},
};

const std::vector<logger_chosen> sennet_own_fields{
    {{"dwcan_8", "baud_rate"}, value("500000")}, {{"dwcan_7", "fd_baud_rate"}, value("2000000")},
    {{"swcan_1", "baud_rate"}, value("33333")},  {{"swcan_2", "baud_rate"}, value("33333")},
    {{"can_switch_mode"}, value("DW CAN")},      {{"ae_1", "mode"}, value("Auto")},
    {{"ae_12", "mode"}, value("Auto")},
};

const std::vector<logger_chosen> sennet2_own_fields{
    {{"dwcan_8", "fd_baud_rate"}, value("2000000")},
    {{"dwcan_7", "baud_rate"}, value("500000")},
    {{"lin_2", "baud_rate"}, value("19200")},
    {{"kline_2", "baud_rate"}, value("10400")},
    {{"ae_16", "mode"}, value("Auto")},
};

const std::vector<logger_chosen> morvane_own_fields{
    {{"dwcan_5", "baud_rate"}, value("500000")},
    {{"dwcan_8", "baud_rate"}, value("500000")},
};

// The KM-A module in SFP Ethernet 01.
const std::vector<logger_chosen> morvane_sfp_fields{
    {{"ethernet_1", "extended_flags", "sfp_port_id"}, value("KM-A")},
};

const std::vector<logger_chosen> morvane2_own_fields{
    {{"dwcan_4", "baud_rate"}, value("500000")},
    {{"lin_10", "baud_rate"}, value("19200")},
    {{"lin_16", "mode"}, value("Normal")},
    {{"kline_10", "baud_rate"}, value("10400")},
};

std::string logger_name_of(const std::vector<std::string>& path)
{
    std::string name;
    for (const auto& key : path)
        name += "/" + key;
    return name;
}

struct logger_block {
    const char* model;
    settings_code code;
    std::vector<std::uint8_t> block;
    std::vector<const std::vector<logger_chosen>*> fields;
};

TEST(LoggerSimulatedDefaults, DecodeToTheChosenFactorySettingsAndEncodeBackByteForByte)
{
    const logger_block blocks[] = {
        {"Sennet",
         settings_codes::tesksennet,
         devsim::sennet_default_settings(),
         {&logger_common_fields, &logger_ethernet_fields, &sennet_own_fields}},
        {"Sennet 2",
         settings_codes::tesksennet2,
         devsim::sennet2_default_settings(),
         {&logger_common_fields, &sennet2_own_fields}},
        {"Morvane",
         settings_codes::teskmorvane,
         devsim::morvane_default_settings(),
         {&logger_common_fields, &logger_ethernet_fields, &morvane_own_fields, &morvane_sfp_fields}},
        {"Morvane 2",
         settings_codes::teskmorvane2,
         devsim::morvane2_default_settings(),
         {&logger_common_fields, &logger_ethernet_fields, &morvane_sfp_fields, &morvane2_own_fields}},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.model);
        event_manager events;
        int errors = 0;
        events.add_listener([&](const std::string&, event_level level) { errors += level == event_level::error; });
        const auto serializer = create_settings_serializer(b.code, &events);
        const auto size = static_cast<std::uint32_t>(b.block.size());
        ASSERT_EQ(serializer->size(), size);
        const value tree = serializer->get(b.block.data(), size);
        for (const auto* fields : b.fields) {
            for (const auto& field : *fields)
                EXPECT_EQ(at_path(tree, field.path), field.expected) << logger_name_of(field.path);
        }
        // Every byte the simulator wrote means what the host reads: writing the tree over zeros gives it back.
        std::vector<std::uint8_t> written(b.block.size(), 0);
        ASSERT_TRUE(serializer->set(tree, written.data(), size));
        EXPECT_EQ(written, b.block);
        EXPECT_EQ(errors, 0);
    }
}

} // namespace
} // namespace zar::core

/*
 * Checks that the factory blocks built by the simulator decode to chosen values through the host's
 * settings code. A table pairs a model's name and settings code with the function that builds its
 * block and a list of expected fields. Small helpers supply the groups of fields that several
 * models share, and joined merges them with a model's own. The single test walks the table, builds
 * a block per row and hands it to the decoding check. Fields missing from a list are not compared,
 * so a new default needs an entry here to be covered.
 */
#include "core/settings/settings_code.hpp"
#include "devsim/models/brelo4_defaults.hpp"
#include "devsim/models/marlo_defaults.hpp"
#include "devsim/models/wbms_defaults.hpp"
#include "tests/support/core/settings/decoded_fields.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The simulated CAN adapters' and wBMS gateway's factory blocks, written by the simulator at raw
// offsets, read by the host's serializer: both sides must agree on every field chosen.
namespace zar::core {
namespace {

using test_support::u;
using adapter_field = test_support::decoded_field;

// The block is kept as a function, so filling the table builds no blocks; the test calls it when
// it reaches the row.
struct adapter_block {
    const char* name;
    settings_code code;
    std::function<devsim::byte_vector()> block;
    std::vector<adapter_field> fields;
};

// The record name becomes the first step of the path, so one helper serves dwcan_1, dwcan_2 and
// dwcan_4. Rates are expected as option text, not as numbers.
std::vector<adapter_field> can_at_500k(const char* record)
{
    return {{{record, "baud_rate"}, value("500000")},
            {{record, "fd_baud_rate"}, value("2000000")},
            {{record, "mode"}, value("Normal")}};
}

// The same address is expected of three models, so a changed factory address is edited once for
// them. It fits layouts that hold the address under ethernet_2.
std::vector<adapter_field> factory_address()
{
    return {{{"ethernet_2", "ip"}, value("192.168.69.10")},
            {{"ethernet_2", "net_mask"}, value("255.255.255.0")},
            {{"ethernet_2", "gateway"}, value("192.168.69.1")},
            {{"ethernet_2", "flags", "enable_tcp_ip"}, value(true)}};
}

// Option fields are expected as text, whereas spbrg and tx_message_spacing are unsigned numbers. A
// layout needs both lin_1 and kline_1 to use this list.
std::vector<adapter_field> kline_and_lin()
{
    return {{{"lin_1", "baud_rate"}, value("19200")},
            {{"lin_1", "mode"}, value("Normal")},
            {{"kline_1", "baud_rate"}, value("10400")},
            {{"kline_1", "spbrg"}, u(960)},
            {{"kline_1", "tx_message_spacing"}, u(50)},
            {{"kline_1", "parity"}, value("None")},
            {{"kline_1", "enable_tester_resistor"}, value(false)}};
}

std::vector<adapter_field> joined(std::initializer_list<std::vector<adapter_field>> parts)
{
    std::vector<adapter_field> all;
    // Items of an initializer list are const, so the fields are copied. The result does not depend
    // on the temporary lists, and it keeps their order and any repeated path.
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<adapter_block>& adapter_blocks()
{
    // Built on the first call and kept for the rest of the run, which makes the returned reference
    // valid for as long as the test uses it. The Marlo row lists its fields directly because its
    // CAN records differ in name and rate from the shared group.
    static const std::vector<adapter_block> blocks{
        {"Brelo 4-2", settings_codes::brelo4_2, devsim::brelo4_2_default_settings,
         joined({can_at_500k("dwcan_1"),
                 can_at_500k("dwcan_2"),
                 {{{"net_enables"}, u(1)}, {{"can_terminations"}, u(0)}, {{"pwr_man_enable"}, value("Disabled")}}})},
        {"Brelo 4-4", settings_codes::brelo4_4, devsim::brelo4_4_default_settings,
         joined({can_at_500k("dwcan_1"),
                 can_at_500k("dwcan_4"),
                 kline_and_lin(),
                 {{{"net_enables_1"}, u(1)}, {{"net_enables_2"}, u(0)}, {{"can_terminations"}, u(0)}}})},
        {"Brelo 4-2EL", settings_codes::brelo4_2el, devsim::brelo4_2el_default_settings,
         joined({can_at_500k("dwcan_2"),
                 kline_and_lin(),
                 factory_address(),
                 {{{"net_enables_1"}, u(1)},
                  {{"flags", "interface_type"}, value("USB")},
                  {{"ethernet_1", "link_speed"}, value("100Mbps")}}})},
        {"Brelo 4 Industrial", settings_codes::brelo4_industrial, devsim::brelo4_industrial_default_settings,
         joined({can_at_500k("dwcan_1"),
                 can_at_500k("dwcan_2"),
                 kline_and_lin(),
                 factory_address(),
                 {{{"net_enables_1"}, u(1)}, {{"ethernet", "full_duplex"}, value(true)}}})},
        {"Marlo",
         settings_codes::marlo,
         devsim::marlo_default_settings,
         {{{"dwcan_1", "baud_rate"}, value("500000")},
          {{"lsftcan_1", "baud_rate"}, value("125000")},
          {{"swcan_1", "baud_rate"}, value("33333")},
          {{"net_enables"}, u(1)},
          {{"selectable_network"}, value("DW CAN")},
          {{"pwr_man_enable"}, value("Disabled")},
          {{"can_terminations"}, u(0)}}},
        {"Tesk-wBMS", settings_codes::teskwbms, devsim::wbms_default_settings,
         joined({can_at_500k("dwcan_1"),
                 can_at_500k("dwcan_2"),
                 factory_address(),
                 {{{"net_enables_1"}, u(0x21)},
                  {{"net_enables_2"}, u(0x2000)},
                  {{"enable_network_on_boot"}, value(true)},
                  {{"wil_1", "using_port_a"}, value(true)},
                  {{"wil_1", "attempt_connect"}, value(true)},
                  {{"wil_1", "sensor_buffer_size"}, u(512)},
                  {{"wil_2", "using_port_a"}, value(false)},
                  {{"wil_2", "sensor_buffer_size"}, u(512)},
                  {{"wil_1_network_metadata_buff_count"}, u(256)},
                  {{"wil_2_network_metadata_buff_count"}, u(256)},
                  {{"gateway", "gateway_1", "canfd_enable"}, value(true)},
                  {{"gateway", "gateway_2", "canfd_enable"}, value(false)}}})},
    };
    return blocks;
}

TEST(CanAdapterSimulatedDefaults, DecodeToTheChosenFactorySettings)
{
    for (const auto& model : adapter_blocks()) {
        // Names the model in a failure message, since several rows expect the same paths and
        // values.
        SCOPED_TRACE(model.name);
        test_support::expect_decoded_fields(model.code, model.block(), model.fields);
    }
}

} // namespace
} // namespace zar::core

/*
 * Compares the simulator's default TOVEN 2 block with a list of expected values, each found by its
 * path of keys. The list, the block and the settings code go to expect_decoded_fields together, so
 * a field that moves on one side alone shows up as a wrong value here.
 */
#include "core/settings/settings_code.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "tests/support/core/settings/decoded_fields.hpp"

#include <gtest/gtest.h>
#include <vector>

// The simulated TOVEN 2's factory block, written by the simulator at raw offsets, read by the
// host's serializer: both sides must agree on every field chosen.
namespace zar::core {
namespace {

TEST(Toven2SimulatedDefaults, DecodeToTheChosenFactorySettings)
{
    // A path goes down one record for each name: ethernet_2, then flags, then enable_tcp_ip. Baud
    // rates are compared as text because they are option labels, whereas plain numbers such as
    // spbrg are built from std::uint64_t to get an unsigned value.
    const std::vector<test_support::decoded_field> fields = {
        {{"dwcan_1", "baud_rate"}, value("500000")},
        {{"dwcan_1", "mode"}, value("Normal")},
        {{"dwcan_1", "timing_mode"}, value("Baud Rate")},
        {{"dwcan_1", "fd_baud_rate"}, value("2000000")},
        {{"dwcan_1", "fd_mode"}, value("None")},
        {{"dwcan_7", "baud_rate"}, value("500000")},
        {{"swcan_2", "baud_rate"}, value("33333")},
        {{"lsftcan_1", "baud_rate"}, value("125000")},
        {{"lin_1", "baud_rate"}, value("19200")},
        {{"lin_1", "spbrg"}, value(std::uint64_t{519})},
        {{"lin_1", "mode"}, value("Normal")},
        {{"lin_6", "baud_rate"}, value("19200")},
        {{"kline_3", "baud_rate"}, value("10400")},
        {{"kline_3", "tx_message_spacing"}, value(std::uint64_t{50})},
        {{"net_enables_1"}, value(std::uint64_t{0x25})},
        {{"net_enables_2"}, value(std::uint64_t{0})},
        {{"can_switch_mode"}, value("DW CAN")},
        {{"pwr_man_enable"}, value("Disabled")},
        {{"iso_parity_1"}, value("None")},
        {{"ethernet", "link_speed"}, value("100Mbps")},
        {{"ethernet", "full_duplex"}, value(true)},
        {{"ethernet_2", "ip"}, value("192.168.69.10")},
        {{"ethernet_2", "net_mask"}, value("255.255.255.0")},
        {{"ethernet_2", "gateway"}, value("192.168.69.1")},
        {{"ethernet_2", "flags", "enable_tcp_ip"}, value(true)},
    };
    test_support::expect_decoded_fields(settings_codes::toven2, devsim::toven2_default_settings(), fields);
}

} // namespace
} // namespace zar::core

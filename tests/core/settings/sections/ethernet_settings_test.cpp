/*
 * Tests two Ethernet sections: an 8-byte one with a byte per key, and a 16-byte one that adds
 * dotted addresses and two packed flag fields. Sample blocks are read into trees, compared key by
 * key, and written back over prepared bytes to show what a write leaves alone. Labels stand in for
 * numbers in link_speed, phy_mode and sfp_port_id. A number without a label reads as N/A, and
 * writing N/A keeps the stored bits, so a tree that was read can be written back without losing
 * them.
 */
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bytes 4 to 7 belong to no key.
const layout_table ethernet_layout{
    {{"full_duplex", 0, 1}, {"link_speed", 1, 1}, {"auto_negotiate", 2, 1}, {"led_mode", 3, 1}}};

// The key extended_flags covers two bytes with the low one first, so 0x7A, 0xB5 in the sample is
// 0xB57A.
const layout_table ethernet2_layout{{{"flags", 0, 1},
                                     {"link_speed", 1, 1},
                                     {"ip", 2, 4},
                                     {"net_mask", 6, 4},
                                     {"gateway", 10, 4},
                                     {"extended_flags", 14, 2}}};

// A link_speed byte of 2 reads as 1Gbps. The last four bytes have no key and are nonzero, so a
// write that cleared them would be noticed.
const bytes ethernet_example{0x01, 0x02, 0x01, 0x05, 0xAA, 0xBB, 0xCC, 0xDD};

// flags 0x81, 1Gbps, 192.168.1.10/255.255.255.0 via 192.168.1.1; extended flags 0xB57A: Legacy,
// ip_config, KM-E, cut_through, disable_tap, tcp_comm, port_dest 1, tc10_fwd.
const bytes ethernet2_sample{0x81, 0x02, 0xC0, 0xA8, 0x01, 0x0A, 0xFF, 0xFF,
                             0xFF, 0x00, 0xC0, 0xA8, 0x01, 0x01, 0x7A, 0xB5};

// Returns the sample with only extended_flags replaced: low holds bits 0 to 7 and high bits 8 to
// 15.
bytes ethernet2_with_extended_flags(std::uint8_t low, std::uint8_t high)
{
    bytes block = ethernet2_sample;
    block[14] = low;
    block[15] = high;
    return block;
}

TEST(ethernet_settings, conform_to_their_layouts)
{
    expect_layout_conforms<ethernet_settings>(ethernet_layout, ethernet_example);
    expect_layout_conforms<ethernet2_settings>(ethernet2_layout, ethernet2_sample);
    event_manager events;
    EXPECT_EQ(settings_serializer<ethernet_settings>(&events).size(), 8u);
    EXPECT_EQ(settings_serializer<ethernet2_settings>(&events).size(), 16u);
    // These are member counts: eight flags in one byte, and twelve members in two bytes, where
    // sfp_port_id takes four bits and port_dest two.
    EXPECT_EQ(settings_serializer<decltype(ethernet2_settings::flags)>(&events).size(), 8u);
    EXPECT_EQ(settings_serializer<decltype(ethernet2_settings::extended_flags)>(&events).size(), 12u);
}

TEST(ethernet_settings, the_example_reads_and_writes_around_the_reserved_bytes)
{
    event_manager events;
    settings_serializer<ethernet_settings> serializer(&events);
    const value tree = object(
        {{"full_duplex", value(true)}, {"link_speed", "1Gbps"}, {"auto_negotiate", value(true)}, {"led_mode", u(5)}});
    EXPECT_EQ(serializer.get(ethernet_example.data(), 8), tree);

    // The keyed bytes start at zero while the reserved ones already match the example, so equality
    // shows both that the keys were written and that the rest was kept.
    bytes block{0x00, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_TRUE(serializer.set(tree, block.data(), 8));
    EXPECT_EQ(block, ethernet_example);

    // A key absent from the tree leaves its byte alone: led_mode stays at 0x09 and is not reset to
    // 0 or to the earlier 5.
    value without_led = tree;
    without_led.get_object().erase("led_mode");
    block[3] = 0x09;
    EXPECT_TRUE(serializer.set(without_led, block.data(), 8));
    EXPECT_EQ(block[3], 0x09);
}

TEST(ethernet2_settings, the_sample_reads_as_flags_addresses_and_labels)
{
    event_manager events;
    settings_serializer<ethernet2_settings> serializer(&events);
    // In flags, 0x81 is bit 0 for full_duplex and bit 7 for comm_in_use. In 0x7A the upper nibble
    // 7 is KM-E, with bit 1 for Legacy and bit 3 for ip_config. In 0xB5 bits 5 and 6 hold
    // port_dest, here binary 01, and bit 7 is tc10_fwd.
    EXPECT_EQ(serializer.get(ethernet2_sample.data(), 16),
              object({{"flags", object({{"full_duplex", value(true)},
                                        {"auto_negotiate", value(false)},
                                        {"enable_tcp_ip", value(false)},
                                        {"rtsp_enable", value(false)},
                                        {"enable_device_hosting", value(false)},
                                        {"disable_config", value(false)},
                                        {"zar_sfp", value(false)},
                                        {"comm_in_use", value(true)}})},
                      {"link_speed", "1Gbps"},
                      {"ip", "192.168.1.10"},
                      {"net_mask", "255.255.255.0"},
                      {"gateway", "192.168.1.1"},
                      {"extended_flags", object({{"link_mode", value(false)},
                                                 {"phy_mode", "Legacy"},
                                                 {"auto_mode", value(false)},
                                                 {"ip_config", value(true)},
                                                 {"sfp_port_id", "KM-E"},
                                                 {"cut_through", value(true)},
                                                 {"snf_tap", value(false)},
                                                 {"disable_tap", value(true)},
                                                 {"tx_receipts", value(false)},
                                                 {"tcp_comm", value(true)},
                                                 {"port_dest", u(1)},
                                                 {"tc10_fwd", value(true)}})}}));
}

TEST(ethernet2_settings, extended_flags_05_a0)
{
    event_manager events;
    settings_serializer<ethernet2_settings> serializer(&events);
    // 0x05 sets link_mode and auto_mode and leaves bit 1 clear, which reads as IEEE. SFP nibble 0
    // has a label of its own, Unknown, and is not the N/A of an unnamed number. 0xA0 is tc10_fwd
    // plus port_dest 1.
    EXPECT_EQ(serializer.get(ethernet2_with_extended_flags(0x05, 0xA0).data(), 16).at("extended_flags"),
              object({{"link_mode", value(true)},
                      {"phy_mode", "IEEE"},
                      {"auto_mode", value(true)},
                      {"ip_config", value(false)},
                      {"sfp_port_id", "Unknown"},
                      {"cut_through", value(false)},
                      {"snf_tap", value(false)},
                      {"disable_tap", value(false)},
                      {"tx_receipts", value(false)},
                      {"tcp_comm", value(false)},
                      {"port_dest", u(1)},
                      {"tc10_fwd", value(true)}}));
}

TEST(ethernet2_settings, an_unnamed_sfp_id_reads_na_and_survives_the_write_back)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<ethernet2_settings> serializer(&events);
    // 0x92 has 9 in the SFP nibble, which no label covers, and bit 1 set for Legacy. The read
    // still returns a full tree, with one message for the bad member.
    const bytes block = ethernet2_with_extended_flags(0x92, 0x00);
    const value tree = serializer.get(block.data(), 16);
    EXPECT_EQ(tree.at("extended_flags").at("sfp_port_id"), value("N/A"));
    EXPECT_EQ(tree.at("extended_flags").at("phy_mode"), value("Legacy"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading extended_flags: \n  Reading sfp_port_id: \n    Invalid option: 9");

    bytes written = block;
    EXPECT_TRUE(serializer.set(tree, written.data(), 16));
    EXPECT_EQ(written, block);
    // The first write cannot tell kept bits from rewritten ones, because the block already held 9.
    // Starting from zero settles it: the nibble stays 0, so N/A carries no number with it.
    written = ethernet2_with_extended_flags(0x00, 0x00);
    EXPECT_TRUE(serializer.set(tree, written.data(), 16));
    EXPECT_EQ(written, ethernet2_with_extended_flags(0x02, 0x00)); // Legacy written, SFP bits kept
}

// The before pair is loaded into bytes 14 and 15, and the after pair is what they must hold once
// only the written members are applied.
struct extended_flags_case {
    const char* name;
    value written;
    std::uint8_t low_before, high_before;
    std::uint8_t low_after, high_after;
};

TEST(ethernet2_settings, extended_flag_members_land_on_their_bits)
{
    // The value 5 is binary 101 and loses its top bit, leaving 1 in bits 13 and 14, which is 0x20
    // in the high byte. KM-A is 3, so 0x0F becomes 0x3F with the lower nibble intact. In the last
    // row N/A leaves 0xB0 alone while tc10_fwd still clears 0x80.
    const std::vector<extended_flags_case> cases{
        {"Legacy sets bit 1", object({{"phy_mode", "Legacy"}}), 0x00, 0x00, 0x02, 0x00},
        {"IEEE clears bit 1", object({{"phy_mode", "IEEE"}}), 0xFF, 0xFF, 0xFD, 0xFF},
        {"port_dest 5 keeps two bits", object({{"port_dest", u(5)}}), 0x00, 0x00, 0x00, 0x20},
        {"an SFP label takes bits 4-7", object({{"sfp_port_id", "KM-A"}}), 0x0F, 0xFF, 0x3F, 0xFF},
        {"N/A keeps the SFP bits", object({{"sfp_port_id", "N/A"}, {"tc10_fwd", value(false)}}), 0xB0, 0x80, 0xB0,
         0x00},
    };
    event_manager events;
    log_recorder log(events);
    settings_serializer<ethernet2_settings> serializer(&events);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bytes block = ethernet2_with_extended_flags(c.low_before, c.high_before);
        EXPECT_TRUE(serializer.set(object({{"extended_flags", c.written}}), block.data(), 16));
        EXPECT_EQ(block, ethernet2_with_extended_flags(c.low_after, c.high_after));
    }
    // Writing N/A is silent, as is cutting port_dest; only reading an unnamed number raises a
    // message.
    EXPECT_TRUE(log.entries.empty());
}

TEST(ethernet2_settings, flags_without_a_member_keep_its_bit)
{
    event_manager events;
    settings_serializer<ethernet2_settings> serializer(&events);
    bytes block = ethernet2_sample;
    block[0] = 0x02; // auto_negotiate set
    EXPECT_TRUE(serializer.set(object({{"flags", object({{"full_duplex", value(true)},
                                                         {"enable_tcp_ip", value(true)},
                                                         {"comm_in_use", value(false)}})}}),
                               block.data(), 16));
    // The old 0x02 for auto_negotiate is kept, since the tree does not mention it, and full_duplex
    // 0x01 and enable_tcp_ip 0x04 are added, giving 0x07.
    EXPECT_EQ(block[0], 0x07);
}

} // namespace
} // namespace zar::core

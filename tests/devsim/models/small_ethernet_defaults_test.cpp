/*
 * Pins down single values inside the factory blocks of the small Ethernet devices by byte offset.
 * Each test builds a block, asserts its exact size and passes it with a list of fields to
 * expect_block_fields, which compares the bytes at each offset and names the field that differs.
 * Bytes that no field covers are not compared. Numbers of more than one byte are stored low byte
 * first, so 1000 appears as 0xE8, 0x03. The three switch models share one list for the part that
 * they have in common.
 */
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "tests/devsim/models/block_fields.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

// The size comes first for each block, because a block of another length would probably have its
// fields at other offsets, and the differences below would say little.
TEST(LuskDefaults, HoldTheChosenValuesAtTheirOffsets)
{
    const auto lusk2 = lusk2_default_settings();
    ASSERT_EQ(lusk2.size(), 170u);
    expect_block_fields(lusk2, {
                                   {"ae_1 mode Auto, no spoofing", 22, {0, 0}},
                                   {"ae_1 flags: 100Mbps, IEEE", 36, {0x04, 0x00}},
                                   {"net_enables_2: Ethernet 01", 40, {0x00, 0x20}},
                                   {"net_enables_3: AE 01", 44, {0x10, 0x00}},
                                   {"net_enables_4", 162, {0, 0, 0, 0, 0, 0, 0, 0}},
                               });

    const auto lusk3 = lusk3_default_settings();
    ASSERT_EQ(lusk3.size(), 68u);
    // The two Ethernet records have one layout, 24 bytes apart: flags at 2 and 26, link speed 16
    // bytes after the flags, at 18 and 42.
    expect_block_fields(lusk3, {
                                   {"auto_eth flags: full duplex, auto-negotiate, mode", 2, {0x03, 0x02, 0, 0}},
                                   {"auto_eth link speed 10Gbps", 18, {5}},
                                   {"eth10g flags like auto_eth's", 26, {0x03, 0x02, 0, 0}},
                                   {"eth10g link speed 10Gbps", 42, {5}},
                                   {"net_enables_2: Ethernet 01", 52, {0x00, 0x20}},
                                   {"net_enables_3: AE 01", 56, {0x10, 0x00}},
                               });

    const auto t1s = lusk_t1s_default_settings();
    ASSERT_EQ(t1s.size(), 160u);
    // The enables are one field of eight bytes here. Read as 16-bit words, its second is 0x2000
    // and its third 0x0010, the same values that the other two models keep in net_enables_2 and
    // net_enables_3.
    expect_block_fields(t1s, {
                                 {"net_enables_1: Ethernet 01, AE 01", 6, {0x00, 0x00, 0x00, 0x20, 0x10, 0, 0, 0}},
                                 {"reporting: temperature", 22, {0x01, 0, 0, 0}},
                                 {"reporting: temperature every 1000 ms", 26, {0xE8, 0x03}},
                                 {"ethernet: TCP/IP at 192.168.69.10/24, 100 Mbit/s", 44, factory_address},
                                 {"eth_t1s: 10 Mbit/s, half duplex", 80, {0, 0}},
                                 {"t1s: 8 nodes, local id 1, timer 32, PLCA on", 98, {8, 1, 32, 0x01}},
                             });
}

TEST(Ulver2Defaults, HoldTheChosenValuesAtTheirOffsets)
{
    const auto block = ulver2_default_settings();
    ASSERT_EQ(block.size(), 422u);
    // Repeated records keep their inner distances: ae_2 lies 16 bytes after ae_1, and dwcan_2 lies
    // 22 after dwcan_1. CAN bit rates are held as codes, 8 and 12, but the LIN rate as the number
    // itself: 19200 is 0x4B00. The K-Line record starts at 138 and its parity follows 114 bytes
    // in, at 252.
    expect_block_fields(block, {
                                   {"ae_1 mode Auto", 22, {0}},
                                   {"ae_1 flags: 100Mbps", 36, {0x04, 0x00}},
                                   {"ae_2 mode Auto", 38, {0}},
                                   {"ae_2 flags: 100Mbps", 52, {0x04, 0x00}},
                                   {"dwcan_1 bit rate 500000", 56, {8}},
                                   {"dwcan_1 FD bit rate 2000000", 67, {12}},
                                   {"dwcan_2 bit rate 500000", 78, {8}},
                                   {"dwcan_2 FD bit rate 2000000", 89, {12}},
                                   {"net_enables_1: DW CAN 01, 08", 98, {0x03, 0x00}},
                                   {"net_enables_2: Ethernet 01", 100, {0x00, 0x20}},
                                   {"lin_1 bit rate 19200", 102, {0x00, 0x4B, 0x00, 0x00}},
                                   {"kline_1 bit rate 10400, divisor 960", 138, {0xA0, 0x28, 0x00, 0x00, 0xC0, 0x03}},
                                   {"kline_1 parity none, no tester resistor", 252, {0, 0, 0, 0}},
                                   {"net_enables_3: AE 01, 02", 260, {0x30, 0x00}},
                                   {"reporting: temperature every 1000 ms", 346, {0x01, 0, 0, 0, 0xE8, 0x03}},
                                   {"eth: TCP/IP at 192.168.69.10/24", 362, factory_address},
                               });
}

// What the Norrel, NorrelXL and Hadrel hold in the part they share.
const std::vector<block_field>& switch_prefix_fields()
{
    // Static, so the list is built on the first call and the returned reference stays valid for
    // later ones. The K-Line spacing lies 108 bytes into its record: 90 + 108 = 198. The three
    // networks of net_enables_1 are three bits, 0x01, 0x04 and 0x20, together 0x25.
    static const std::vector<block_field> fields{
        {"dwcan_1 bit rate 500000", 4, {8}},
        {"dwcan_1 FD bit rate 2000000", 15, {12}},
        {"dwcan_2 bit rate 500000", 26, {8}},
        {"lin_1 bit rate 19200", 46, {0x00, 0x4B, 0x00, 0x00}},
        {"net_enables_1: DW CAN 01, LIN 01, DW CAN 02", 56, {0x25, 0x00}},
        {"net_enables_2: Ethernet 01", 58, {0x00, 0x20}},
        {"kline_1 bit rate 10400, divisor 960", 90, {0xA0, 0x28, 0x00, 0x00, 0xC0, 0x03}},
        {"kline_1 tx message spacing 50", 198, {50, 0}},
    };
    return fields;
}

TEST(TeskSwitchDefaults, HoldTheChosenValuesAtTheirOffsets)
{
    const auto norrel = norrel_default_settings();
    ASSERT_EQ(norrel.size(), 400u);
    expect_block_fields(norrel, switch_prefix_fields());
    // One byte per port: 1 is 1000Mbps and 3 is Auto. Eight ports are set to 1, then the last two
    // of them to 3, which leaves 1 1 1 1 1 1 3 3 and ten zeros for the ports that are not enabled.
    std::vector<std::uint8_t> norrel_speeds(18, 0);
    std::fill_n(norrel_speeds.begin(), 8, 1);
    norrel_speeds[6] = norrel_speeds[7] = 3;
    // Four arrays of 18 bytes lie end to end: 288, 306, 324 and 342.
    expect_block_fields(norrel,
                        {
                            {"phy_mode: Auto", 288, std::vector<std::uint8_t>(18, 0)},
                            {"phy_enable: ports 0 to 7", 306, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                            {"phy_speed: 1000Mbps, Auto on A9 and A10", 324, norrel_speeds},
                            {"legacy_mode: IEEE", 342, std::vector<std::uint8_t>(18, 0)},
                            {"ethernet2: TCP/IP at 192.168.69.10/24", 368, factory_address},
                        });

    const auto xl = norrel_xl_default_settings();
    ASSERT_EQ(xl.size(), 400u);
    expect_block_fields(xl, switch_prefix_fields());
    // All 18 ports are enabled on this model, so the speeds start from 1 everywhere and no zeros
    // remain.
    std::vector<std::uint8_t> xl_speeds(18, 1);
    // Positions 8 and 17 are the ninth of each group of nine, A9 and B9.
    xl_speeds[8] = xl_speeds[17] = 3;
    expect_block_fields(xl, {
                                {"phy_enable: every port", 306, std::vector<std::uint8_t>(18, 1)},
                                {"phy_speed: 1000Mbps, Auto on A9 and B9", 324, xl_speeds},
                                {"ethernet2: TCP/IP at 192.168.69.10/24", 368, factory_address},
                            });

    const auto hadrel = hadrel_default_settings();
    ASSERT_EQ(hadrel.size(), 348u);
    expect_block_fields(hadrel, switch_prefix_fields());
    // The zeros reach right up to the Ethernet record: 288 + 44 = 332. That record takes 14 bytes,
    // to 346, within the 348 asserted above.
    expect_block_fields(hadrel, {
                                    {"switch untouched", 288, std::vector<std::uint8_t>(44, 0)},
                                    {"ethernet_2: TCP/IP at 192.168.69.10/24, 100 Mbit/s", 332, factory_address},
                                });
}

} // namespace
} // namespace zar::devsim

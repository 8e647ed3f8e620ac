/*
 * Pins the default settings of the Toven 3 and the Salk 2, whose blocks agree in their first 668
 * bytes and then part. The common rows live in one table that both tests apply, and each test adds
 * rows for its own tail. The Salk 2 test also compares the common part byte for byte with the
 * Toven 3 block, which covers the bytes no row names. A last test checks reserved bytes within
 * that common part.
 */
#include "devsim/models/toven3_defaults.hpp"
#include "tests/devsim/models/block_fields.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace zar::devsim {
namespace {

// What both models hold in the first 668 bytes.
const std::vector<block_field>& shared_fields()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Multi-byte numbers are low byte first: 0x9D, 0x04 is 4 * 256 + 157 = 1181, and 0x20, 0x03 is
    // 800. The interval -3 is the two's complement byte 0xFD. The port flags 0x07 and 0x03 differ
    // in bit 2, which stands for TCP/IP.
    static const std::vector<block_field> fields{
        {"net_enables_1: DW CAN 01, 02, LIN 01, Ethernet 01", 24, {0x25, 0x00, 0x00, 0x20, 0, 0, 0, 0}},
        {"dwcan_1 bit rate 500000", 38, {8}},
        {"dwcan_1 FD bit rate 2000000", 49, {12}},
        {"dwcan_8 bit rate 500000", 60, {8}},
        {"dwcan_7 bit rate 500000", 192, {8}},
        {"lin_1 bit rate 19200", 212, {0x00, 0x4B, 0x00, 0x00}},
        {"lin_2 mode normal", 231, {2}},
        {"kline_1 bit rate 10400, divisor 960", 232, {0xA0, 0x28, 0x00, 0x00, 0xC0, 0x03}},
        {"kline_2 tx message spacing 50", 458, {50, 0}},
        {"misc_io_report_period 1000", 570, {0xE8, 0x03}},
        {"ain_threshold 5", 572, {5, 0}},
        {"digital_io_threshold_ticks 1181", 576, {0x9D, 0x04}},
        {"misc_io_initial_ddr: all inputs", 580, {0, 0, 0, 0}},
        {"ethernet_2_1 full duplex, auto-negotiate, TCP/IP, 100 Mbit/s", 584, {0x07, 1}},
        {"ethernet_2_1 address", 586, {192, 168, 69, 10, 255, 255, 255, 0, 192, 168, 69, 1}},
        {"ethernet_2_2 without TCP/IP", 608, {0x03, 1, 0, 0, 0, 0}},
        {"linux_settings: boot, internal antenna, USB", 624, {1, 0, 0}},
        {"eth_gptp neighbour delay 800", 632, {0x20, 0x03, 0, 0}},
        {"eth_gptp intervals 0, -3, 0, profile standard", 640, {0x00, 0xFD, 0x00, 0x00}},
        {"eth_gptp priorities, class, accuracy", 644, {246, 248, 254, 248}},
        {"eth_gptp variance, role slave, port disabled", 648, {0x00, 0x41, 3, 0, 0}},
    };
    return fields;
}

TEST(Toven3Defaults, HoldTheChosenValuesAtTheirOffsets)
{
    const auto block = toven3_default_settings();
    ASSERT_EQ(block.size(), 1722u);
    // Every offset in the common table lies below 668, so it fits either model's block.
    expect_block_fields(block, shared_fields());
    // Offsets from 668 on are the Toven 3's own. Records repeat at a fixed step, so checking the
    // first and last of a run catches a wrong step: CAN records are 22 bytes apart, 670 + 7 * 22 =
    // 824, and streams 24 apart, 1478 + 9 * 24 = 1694. The last stream ends at 1718, where
    // network_time_sync fills the final four bytes.
    expect_block_fields(
        block, {
                   {"dwcan_9 bit rate 500000", 670, {8}},
                   {"dwcan_16 bit rate 500000", 824, {8}},
                   {"dwcan_16 FD bit rate 2000000", 835, {12}},
                   {"swcan_1 bit rate 33333", 846, {1}},
                   {"swcan_2 bit rate 33333", 860, {1}},
                   {"lsftcan_1 bit rate 125000", 874, {6}},
                   {"lsftcan_2 bit rate 125000", 886, {6}},
                   {"ethernet_2_3 without TCP/IP", 904, {0x03, 1, 0, 0, 0, 0}},
                   {"lin_3 bit rate 19200", 920, {0x00, 0x4B, 0x00, 0x00}},
                   {"lin_8 bit rate 19200", 970, {0x00, 0x4B, 0x00, 0x00}},
                   {"kline_3 bit rate 10400", 980, {0xA0, 0x28, 0x00, 0x00}},
                   {"kline_6 bit rate 10400", 1334, {0xA0, 0x28, 0x00, 0x00}},
                   {"kline_6 tx byte spacing, parity none, no tester resistor", 1444, {5, 0, 0, 0, 0, 0}},
                   {"selectable networks DW CAN", 1452, {0, 0, 0, 0}},
                   {"net_enables_2: DW CAN 14, 15", 1456, {0x18, 0, 0, 0, 0, 0, 0, 0}},
                   {"can_terminations_2", 1464, {0, 0, 0, 0, 0, 0, 0, 0}},
                   {"cmp_global off, device id 1", 1474, {0, 0, 1, 0}},
                   {"stream 1: disabled, id 1, broadcast", 1478, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                   {"stream 1: no networks", 1486, std::vector<std::uint8_t>(16, 0)},
                   {"stream 10: disabled, id 10, broadcast", 1694, {0, 10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                   {"network_time_sync Auto", 1718, {1, 0, 0, 0}},
               });
}

TEST(Salk2Defaults, ShareTheToven3sFirstPartThenHoldTheirOwn)
{
    const auto block = salk2_default_settings();
    const auto toven3 = toven3_default_settings();
    ASSERT_EQ(block.size(), 918u);
    // This form of std::equal takes no end for the second range, so it relies on the Toven 3 block
    // having at least 668 bytes; its own test pins 1722.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 668, toven3.begin()));
    expect_block_fields(block, shared_fields());
    // The streams keep the 24-byte step of the Toven 3 but start at 674, so stream 10 is at 674 +
    // 9 * 24 = 890 and its networks 8 bytes further, at 898.
    expect_block_fields(block,
                        {
                            {"iso_tester_pullup_enable", 668, {0, 0}},
                            {"cmp_global off, device id 1", 670, {0, 0, 1, 0}},
                            {"stream 1: disabled, id 1, broadcast", 674, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                            {"stream 10: disabled, id 10, broadcast", 890, {0, 10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                            {"stream 10: no networks", 898, std::vector<std::uint8_t>(16, 0)},
                            {"network_time_sync Auto", 914, {1, 0, 0, 0}},
                        });
}

TEST(Toven3Defaults, LeaveTheReservedBytesZero)
{
    for (const auto& block : {toven3_default_settings(), salk2_default_settings()}) {
        // The highest offset is 667, the last byte of the common part, so one list serves both
        // blocks. The printed size, 1722 or 918, tells which block failed.
        for (const std::size_t offset : {1, 3, 12, 13, 14, 15, 337, 349, 653, 660, 667})
            EXPECT_EQ(block[offset], 0) << block.size() << " at " << offset;
    }
}

} // namespace
} // namespace zar::devsim

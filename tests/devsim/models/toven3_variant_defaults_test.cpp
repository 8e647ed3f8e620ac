/*
 * Pins the default settings of the Tramel and of two Toven 3 variants, one with FlexRay and one
 * with T1S ports and more LINs. The two variants must repeat the first 668 bytes of the plain
 * Toven 3 block, so their tests compare that part whole and list rows only for what follows. The
 * Tramel has its own offsets throughout and is checked by rows alone. The byte patterns that recur
 * across models are named once below, so a change to one of them alters the expectation for each
 * test that uses it.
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

// Low byte first: 0x4B00 is 19200.
const std::vector<std::uint8_t> lin_19200 = {0x00, 0x4B, 0x00, 0x00};
// Two numbers in a row: 0x28A0 is the rate 10400 in four bytes, then 0x03C0 is the divisor 960 in
// two.
const std::vector<std::uint8_t> kline_10400 = {0xA0, 0x28, 0x00, 0x00, 0xC0, 0x03};
// Flags 0x03 leave bit 2, TCP/IP, clear, and the four bytes after the speed stay zero.
const std::vector<std::uint8_t> port_without_tcp_ip = {0x03, 1, 0, 0, 0, 0};
const std::vector<std::uint8_t> cmp_off_device_1 = {0, 0, 1, 0};
// The second byte is the stream's id and the six 0xFF bytes are the Ethernet broadcast address.
// Stream 10 differs in the id, so its row is written out in full.
const std::vector<std::uint8_t> stream_1_broadcast = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const std::vector<std::uint8_t> time_source_auto = {1, 0, 0, 0};
// Half duplex at 10 Mbit/s without auto-negotiation or TCP/IP; then PLCA on as node 0 of 8 with
// the transmit opportunity timer 32, no bursts and the burst timer 128.
const std::vector<std::uint8_t> t1s_link = {0x00, 0, 0, 0, 0, 0};
// Byte 2 is the node count 8, byte 3 the node id 0, byte 4 the timer 32 and byte 5 turns PLCA on.
const std::vector<std::uint8_t> t1s_plca = {0, 128, 8, 0, 32, 1, 0, 0, 0, 0, 0, 0};

TEST(TramelDefaults, HoldTheFamilysValuesAtTheirOwnOffsets)
{
    const auto block = tramel_default_settings();
    ASSERT_EQ(block.size(), 632u);
    // The CAN, LIN and K-Line records lie 12 bytes earlier than on the Toven 3, such as dwcan_1 at
    // 26 instead of 38, while net_enables_1 moves by only 8, from 24 to 16. No single shift fits
    // the whole block, so a comparison with the Toven 3 would not work here. The last row runs to
    // 624 + 8 = 632, the end of the block.
    expect_block_fields(block,
                        {
                            {"net_enables_1: DW CAN 01, 02, LIN 01, Ethernet 01", 16, {0x25, 0, 0, 0x20, 0, 0, 0, 0}},
                            {"dwcan_1 bit rate 500000", 26, {8}},
                            {"dwcan_1 FD bit rate 2000000", 37, {12}},
                            {"dwcan_8 bit rate 500000", 48, {8}},
                            {"dwcan_7 bit rate 500000", 180, {8}},
                            {"lin_1 bit rate 19200", 200, lin_19200},
                            {"lin_2 bit rate 19200", 210, lin_19200},
                            {"kline_1 bit rate 10400", 220, kline_10400},
                            {"kline_2 bit rate 10400", 338, kline_10400},
                            {"ethernet_1_1 untouched", 456, std::vector<std::uint8_t>(8, 0)},
                            {"ethernet_2_1 at the factory address", 464, factory_address},
                            {"disk: both disks on", 552, {0, 0, 3, 0, 0, 0}},
                            {"misc_io_report_period 1000", 566, {0xE8, 0x03}},
                            {"ain_threshold 5", 568, {5, 0}},
                            {"digital_io_threshold_ticks 1181", 572, {0x9D, 0x04}},
                            {"linux_settings: boot, internal antenna, USB", 580, {1, 0, 0}},
                            {"eth_gptp neighbour delay 800", 588, {0x20, 0x03, 0, 0}},
                            {"eth_gptp intervals 0, -3, 0", 596, {0x00, 0xFD, 0x00}},
                            {"eth_gptp variance, role slave", 604, {0x00, 0x41, 3}},
                            {"flags and time_sync clear", 624, std::vector<std::uint8_t>(8, 0)},
                        });
}

TEST(Toven3FlexRayDefaults, ShareTheToven3sFirstPartThenHoldTheirOwn)
{
    const auto block = toven3_flexray_default_settings();
    const auto toven3 = toven3_default_settings();
    ASSERT_EQ(block.size(), 1372u);
    // Covers net_enables_1 too, which the FlexRay checks at the end of this test read again bit by
    // bit.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 668, toven3.begin()));
    expect_block_fields(
        block, {
                   {"dwcan_9 bit rate 500000", 670, {8}},
                   {"dwcan_15 bit rate 500000", 802, {8}},
                   {"dwcan_15 FD bit rate 2000000", 813, {12}},
                   {"ethernet_1_3 untouched", 822, std::vector<std::uint8_t>(8, 0)},
                   {"ethernet_2_3 without TCP/IP", 830, port_without_tcp_ip},
                   {"lin_3 bit rate 19200", 846, lin_19200},
                   {"lin_4 bit rate 19200", 856, lin_19200},
                   {"kline_3 bit rate 10400", 866, kline_10400},
                   {"kline_4 bit rate 10400", 984, kline_10400},
                   {"net_enables_2 and can_terminations_2 clear", 1102, std::vector<std::uint8_t>(16, 0)},
                   {"flex_mode Disabled, every channel unterminated", 1118, {0, 0, 0, 0}},
                   {"iso_tester_pullup_enable", 1122, {0, 0}},
                   {"cmp_global off, device id 1", 1124, cmp_off_device_1},
                   {"stream 1: disabled, id 1, broadcast", 1128, stream_1_broadcast},
                   {"stream 10: disabled, id 10, broadcast", 1344, {0, 10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                   {"network_time_sync Auto", 1368, time_source_auto},
               });
    // The FlexRay channels (networks 20, 26, 30, 31) are off, as "Disabled" asks.
    EXPECT_EQ(block[24 + 2] & 0x10, 0);
    // Network n is bit n % 8 of byte n / 8, counted from offset 24. Network 20 is therefore 0x10
    // in byte 2, and 26, 30 and 31 are 0x04, 0x40 and 0x80 in byte 3, together 0xC4. Bit 0x20 of
    // byte 3 is network 29, Ethernet 01, which stays on and so is left out of the mask.
    EXPECT_EQ(block[24 + 3] & 0xC4, 0);
}

TEST(Toven3T1sLinDefaults, HoldEightT1sPortsAndTenLins)
{
    const auto block = toven3_t1s_lin_default_settings();
    const auto toven3 = toven3_default_settings();
    ASSERT_EQ(block.size(), 1594u);
    // The CAN records lie in number order here, but all eight hold the same bytes.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 668, toven3.begin()));
    for (std::size_t port = 0; port < 8; ++port) {
        // A port takes 6 + 10 + 12 + 16 = 44 bytes, and the rows below cover all of them. The
        // eighth starts at 668 + 44 * 7 = 976 and ends at 1020, where lin_3 begins.
        const std::size_t at = 668 + 44 * port;
        // The row labels are the same for each port, so the trace adds the port's number, counted
        // from 1, to a failure.
        SCOPED_TRACE(port + 1);
        expect_block_fields(block, {
                                       {"eth_t1s: 10 Mbit/s half duplex", at, t1s_link},
                                       {"eth_t1s: rest clear", at + 6, std::vector<std::uint8_t>(10, 0)},
                                       {"t1s: PLCA node 0 of 8", at + 16, t1s_plca},
                                       {"t1s_ext clear", at + 28, std::vector<std::uint8_t>(16, 0)},
                                   });
    }
    // LIN records are 10 bytes apart, so lin_9 is at 1020 + 6 * 10 = 1080. Ten streams of 24 bytes
    // from 1350 end at 1590, where the time source takes the last four bytes.
    expect_block_fields(block, {
                                   {"lin_3 bit rate 19200", 1020, lin_19200},
                                   {"lin_9 bit rate 19200", 1080, lin_19200},
                                   {"lin_10 bit rate 19200", 1090, lin_19200},
                                   {"kline_3 bit rate 10400", 1100, kline_10400},
                                   {"kline_4 bit rate 10400", 1218, kline_10400},
                                   {"iso_tester_pullup_enable", 1336, {0, 0}},
                                   {"net_enables_2 clear", 1338, std::vector<std::uint8_t>(8, 0)},
                                   {"cmp_global off, device id 1", 1346, cmp_off_device_1},
                                   {"stream 1: disabled, id 1, broadcast", 1350, stream_1_broadcast},
                                   {"network_time_sync Auto", 1590, time_source_auto},
                               });
}

TEST(Toven3VariantDefaults, LeaveTheReservedBytesZero)
{
    for (const auto& block :
         {tramel_default_settings(), toven3_flexray_default_settings(), toven3_t1s_lin_default_settings()}) {
        // These offsets lie before net_enables_1 in all three layouts, at 16 on the Tramel and 24
        // on the others, so one list fits them.
        for (const std::size_t offset : {1, 3, 12, 13, 14, 15})
            EXPECT_EQ(block[offset], 0) << block.size() << " at " << offset;
    }
    const auto tramel = tramel_default_settings();
    // Reserved bytes between the Tramel's later records; 558, for one, follows the six disk bytes
    // at 552.
    for (const std::size_t offset : {558, 565, 583, 587})
        EXPECT_EQ(tramel[offset], 0) << "Tramel at " << offset;
}

} // namespace
} // namespace zar::devsim

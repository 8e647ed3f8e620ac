/*
 * Pins the bytes of three default settings blocks, for the Kelder 2, the Kelder 3 and the A2B.
 * Each test builds a block, checks its exact size and then hands labelled offset and byte rows to
 * expect_block_fields. The size check is an ASSERT, so a block of the wrong length ends the test
 * before an offset is looked at. Values wider than a byte are written low byte first, and the
 * constants and the port builder below serve more than one model.
 */
#include "devsim/models/tesk_media_defaults.hpp"
#include "tests/devsim/models/block_fields.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace zar::devsim {
namespace {

// Bit n of the eight bytes, low byte first, enables network n. 0x21 sets bits 0 and 5, 0x20 in
// byte 3 sets bit 29 and 0x10 in byte 4 sets bit 36, one for each of the four names in the rows'
// labels.
const std::vector<std::uint8_t> kelder_enables = {0x21, 0x00, 0x00, 0x20, 0x10, 0x00, 0x00, 0x00};
// The period is in the last two bytes: 0x03E8 is 1000.
const std::vector<std::uint8_t> temperature_every_second = {0x01, 0, 0, 0, 0xE8, 0x03};
// Half duplex at 10 Mbit/s, then the T1S record: burst count and timer, 8 nodes, the id, timer 32, PLCA.
std::vector<std::uint8_t> t1s_port(std::uint8_t id)
{
    // Sixteen zero bytes stand for the Ethernet half, then twelve for the T1S record, so a port
    // takes 28 bytes and its id lies at byte 19.
    std::vector<std::uint8_t> bytes(16, 0);
    bytes.insert(bytes.end(), {0, 0, 8, id, 32, 0x01, 0, 0, 0, 0, 0, 0});
    return bytes;
}

TEST(TeskMediaDefaults, TheKelder2HoldsTheChosenValuesAtTheirOffsets)
{
    const auto block = kelder2_default_settings();
    ASSERT_EQ(block.size(), 742u);
    expect_block_fields(block, {
                                   {"dwcan_1 500000, FD 2000000", 10, {0, 0, 8}},
                                   {"dwcan_1 FD rate", 23, {12}},
                                   {"dwcan_2 500000", 34, {8}},
                                   {"kline_1 10400, divisor 960", 54, {0xA0, 0x28, 0x00, 0x00, 0xC0, 0x03}},
                                   {"net_enables_1: DW CAN 01, 02, Ethernet 01, AE 01", 172, kelder_enables},
                                   {"can_terminations none", 180, std::vector<std::uint8_t>(8, 0)},
                                   {"reporting: temperature every second", 192, temperature_every_second},
                                   {"eth with TCP/IP at the factory address", 324, factory_address},
                                   {"eth_t1 full duplex, 100 Mbit/s", 360, {0x01, 1}},
                                   {"ae_1 untouched", 376, std::vector<std::uint8_t>(16, 0)},
                                   {"eth_t1s_1, t1s_1 node 1", 392, t1s_port(1)},
                                   {"eth_t1s_2, t1s_2 node 2", 420, t1s_port(2)},
                                   {"lin_1 19200, normal", 456, {0x00, 0x4B, 0x00, 0x00}},
                                   {"lin_1 mode normal", 465, {2}},
                               });
}

TEST(TeskMediaDefaults, TheKelder3HoldsTheChosenValuesAtTheirOffsets)
{
    const auto block = kelder3_default_settings();
    ASSERT_EQ(block.size(), 918u);
    std::vector<block_field> fields = {
        {"dwcan_1 500000", 12, {8}},
        {"dwcan_2 FD rate", 45, {12}},
        {"kline_1 10400", 54, {0xA0, 0x28, 0x00, 0x00}},
        {"net_enables_1: DW CAN 01, 02, Ethernet 01, AE 01", 172, kelder_enables},
        {"reporting: temperature every second", 200, temperature_every_second},
        {"eth with TCP/IP at the factory address", 332, factory_address},
        {"eth_t1 full duplex, 100 Mbit/s", 368, {0x01, 1}},
        {"lin_1 19200", 568, {0x00, 0x4B, 0x00, 0x00}},
    };
    // Ports follow each other every 28 bytes with node ids 1 to 6. The last starts at 400 + 28 * 5
    // = 540 and ends at 568, just where lin_1 begins.
    for (std::uint8_t i = 0; i < 6; ++i)
        fields.push_back({"a 10BASE-T1S port", 400 + 28u * i, t1s_port(static_cast<std::uint8_t>(i + 1))});
    expect_block_fields(block, fields);
}

TEST(TeskMediaDefaults, TheA2bHoldsTheChosenValuesAtTheirOffsets)
{
    const auto block = a2b_default_settings();
    ASSERT_EQ(block.size(), 416u);
    // The LIN row spans all ten bytes, 50 to 59, so it also covers the mode at its ninth offset
    // and meets kline_1 at 60. The monitor and node rows differ only in their fourth byte, 0
    // against 2.
    expect_block_fields(block, {
                                   {"dwcan_1 500000", 8, {8}},
                                   {"dwcan_2 500000", 30, {8}},
                                   {"lin_1 19200, normal", 50, {0x00, 0x4B, 0x00, 0x00, 0x07, 0x02, 0, 0, 0, 2}},
                                   {"kline_1 10400", 60, {0xA0, 0x28, 0x00, 0x00}},
                                   {"net_enables_1: DW CAN 01, 02, Ethernet 01, A2B Monitor, A2B Node",
                                    178,
                                    {0x21, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x0C}},
                                   {"reporting: temperature every second", 198, temperature_every_second},
                                   {"monitor: TDM8, offsets 0, monitor, 32-bit", 234, {2, 0, 0, 0, 0}},
                                   {"node: TDM8, offsets 0, subordinate, 32-bit", 254, {2, 0, 0, 2, 0}},
                                   {"ethernet with TCP/IP at the factory address", 280, factory_address},
                               });
}

} // namespace
} // namespace zar::devsim

/*
 * Checks chosen bytes of the Toven 2 default settings block against literal values. One test walks
 * a table of offsets and expected bytes, the other looks at single bytes that must stay zero. The
 * block is built afresh in each test, so they share no state and can run in any order.
 */
#include "devsim/models/toven2_defaults.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace zar::devsim {
namespace {

// The length of bytes decides how much of the block is compared from offset on.
struct raw_field {
    const char* what;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

TEST(Toven2Defaults, HoldTheChosenValuesAtTheirOffsets)
{
    const auto block = toven2_default_settings();
    ASSERT_EQ(block.size(), 936u);
    const raw_field fields[] = {
        {"dwcan_1 bit rate 500000", 4, {8}},
        {"dwcan_1 FD bit rate 2000000", 15, {12}},
        {"dwcan_7 bit rate 500000", 158, {8}},
        {"swcan_1 bit rate 33333", 180, {1}},
        {"net_enables_1", 192, {0x25, 0x00}},
        {"lsftcan_2 bit rate 125000", 224, {6}},
        {"lin_1 bit rate 19200", 234, {0x00, 0x4B, 0x00, 0x00}},
        {"lin_6 bit rate 19200", 872, {0x00, 0x4B, 0x00, 0x00}},
        {"kline_1 bit rate 10400", 310, {0xA0, 0x28, 0x00, 0x00}},
        {"kline_4 bit rate 10400", 658, {0xA0, 0x28, 0x00, 0x00}},
        {"can_switch_mode DW CAN", 790, {0x00, 0x00}},
        {"ethernet_2 address 192.168.69.10", 922, {192, 168, 69, 10}},
        {"ethernet_2 mask", 926, {255, 255, 255, 0}},
    };
    // The slice is cut without a bounds check, so offset plus length must stay within the 936
    // bytes asserted above; the furthest row ends at 926 + 4 = 930. EXPECT_EQ lets the remaining
    // rows run after a mismatch.
    for (const auto& field : fields) {
        const std::vector<std::uint8_t> held(block.begin() + field.offset,
                                             block.begin() + field.offset + field.bytes.size());
        EXPECT_EQ(held, field.bytes) << field.what;
    }
}

TEST(Toven2Defaults, LeaveTheReservedBytesZero)
{
    const auto block = toven2_default_settings();
    for (const std::size_t offset : {1, 305, 775, 777, 779, 781})
        EXPECT_EQ(block[offset], 0) << offset;
}

} // namespace
} // namespace zar::devsim

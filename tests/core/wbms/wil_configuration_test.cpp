/*
 * Pins how read_wil_configuration maps a 48-byte record to fields: which offsets each one comes
 * from, low byte first, and what shorter or longer input gives.
 */
#include "core/wbms/wil_configuration.hpp"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace zar::core {
namespace {

// Bytes 0, 1, 2, ... so every field shows where it was taken from.
std::vector<std::uint8_t> wil_counting_bytes(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

TEST(WilConfiguration, FieldsAreTakenLittleEndianFromTheirOffsets)
{
    auto bytes = wil_counting_bytes(48);
    // Left at 25, this byte would be nonzero. Clearing it lets one flag read false while the other
    // reads true, so swapped flags would show.
    bytes[25] = 0;
    const auto record = read_wil_configuration(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mac, (std::array<std::uint8_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(record->peer_mac, (std::array<std::uint8_t, 8>{8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(record->sensor_buffer_count, 0x1110);
    EXPECT_EQ(record->configuration_hash, 0x17161514u);
    EXPECT_TRUE(record->dual_configuration);
    EXPECT_FALSE(record->encryption_enabled);
    EXPECT_EQ(record->nonce, (std::array<std::uint8_t, 13>{26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
    // Bytes 40 and 41 hold 0x28 and 0x29, giving 0x2928. The nonce ends at byte 38, so byte 39
    // belongs to no field checked here.
    EXPECT_EQ(record->software_version, (std::array<std::uint16_t, 4>{0x2928, 0x2B2A, 0x2D2C, 0x2F2E}));
}

TEST(WilConfiguration, AHashWithItsTopBitSetStaysUnsigned)
{
    std::vector<std::uint8_t> bytes(48, 0);
    bytes[20] = 0x78;
    bytes[21] = 0x56;
    bytes[22] = 0x34;
    // Shifted to the top, 0xF2 sets bit 31, which would turn a signed 32-bit result negative.
    bytes[23] = 0xF2;
    EXPECT_EQ(read_wil_configuration(bytes)->configuration_hash, 0xF2345678u);
}

TEST(WilConfiguration, FewerThan48BytesGiveNoRecordAndMoreAreIgnored)
{
    EXPECT_FALSE(read_wil_configuration(wil_counting_bytes(47)));
    EXPECT_FALSE(read_wil_configuration({}));
    EXPECT_EQ(read_wil_configuration(wil_counting_bytes(60)), read_wil_configuration(wil_counting_bytes(48)));
}

} // namespace
} // namespace zar::core

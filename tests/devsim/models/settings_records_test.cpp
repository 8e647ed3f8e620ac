#include "devsim/models/settings_records.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>

namespace zar::devsim {
namespace {

constexpr std::uint8_t records_fill = 0xA5;
constexpr std::size_t records_margin = 3;

// A record written over a block of nonzero bytes, a few bytes past its start.
byte_vector written_kline(void (*put)(byte_vector&, std::size_t), std::size_t size)
{
    byte_vector block(records_margin + size + records_margin, records_fill);
    put(block, records_margin);
    return block;
}

// The record's bytes as the device lays them out; every byte not named here is zero.
byte_vector expected_kline(std::size_t size)
{
    byte_vector record(size, 0);
    record[0] = 0xA0; // 10400 bit/s
    record[1] = 0x28;
    record[4] = 0xC0; // divisor 960
    record[5] = 0x03;
    record[106] = 5;  // rx message spacing
    record[108] = 50; // tx message spacing
    record[110] = 5;  // tx byte spacing
    return record;
}

TEST(KlineRecords, FillEveryByteOfTheirRecordAndNoOther)
{
    struct kline_case {
        const char* what;
        void (*put)(byte_vector&, std::size_t);
        std::size_t size;
    };
    const kline_case cases[] = {
        {"condensed", put_condensed_kline, kline_condensed_record_size},
        {"whole", put_kline, kline_record_size},
    };
    for (const auto& c : cases) {
        const auto block = written_kline(c.put, c.size);
        const auto expected = expected_kline(c.size);
        for (std::size_t i = 0; i < records_margin; ++i) {
            EXPECT_EQ(block[i], records_fill) << c.what << " before, at " << i;
            EXPECT_EQ(block[records_margin + c.size + i], records_fill) << c.what << " after, at " << i;
        }
        for (std::size_t i = 0; i < c.size; ++i)
            EXPECT_EQ(block[records_margin + i], expected[i]) << c.what << " at record offset " << i;
    }
}

TEST(KlineRecords, HaveTheSizesOfTheirLayouts)
{
    EXPECT_EQ(kline_condensed_record_size, 114u);
    EXPECT_EQ(kline_record_size, 118u);
}

TEST(Ethernet10gRecords, HoldTheirFlagsSpeedAndAddressAtTheirOffsets)
{
    byte_vector plain(24, 0);
    put_ethernet10g(plain, 0);
    byte_vector expected(24, 0);
    expected[0] = 0x03; // full duplex, auto-negotiate
    expected[1] = 0x02; // automatic master/slave choice
    expected[16] = 5;   // 10 Gbit/s
    EXPECT_EQ(plain, expected);

    byte_vector served(24, 0);
    put_ethernet10g(served, 0, factory_ipv4);
    expected[0] = 0x07; // and TCP/IP
    const std::uint8_t addresses[] = {192, 168, 69, 10, 255, 255, 255, 0, 192, 168, 69, 1};
    std::copy(std::begin(addresses), std::end(addresses), expected.begin() + 4);
    EXPECT_EQ(served, expected);
}

// The record of 36 bytes, the TOVEN 3's and every other model's alike.
TEST(GptpRecords, HoldASlaveOnNoPortWithTheDefaultClockQuality)
{
    byte_vector block(records_margin + 36 + records_margin, 0);
    put_gptp(block, records_margin);
    byte_vector expected(block.size(), 0);
    const std::uint8_t record[] = {
        0x20, 0x03, 0,    0,    // neighbour propagation delay 800 ns
        0,    0,    0,    0,    // PHY sync interval
        0x00, 0xFD, 0x00, 0x00, // intervals 1 s, 125 ms, 1 s; profile standard
        246,  248,  254,  248,  // priority 1, clock class, clock accuracy, priority 2
        0x00, 0x41, 3,    0,    // variance 16640, role slave, port disabled
    };
    std::copy(std::begin(record), std::end(record), expected.begin() + records_margin);
    EXPECT_EQ(block, expected);
}

} // namespace
} // namespace zar::devsim

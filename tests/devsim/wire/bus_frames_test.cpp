/*
 * Checks how CAN and Ethernet frames are packed into records by reading single fields back at
 * their offsets, and that a sample frame stream depends on its seed.
 */
#include "devsim/sim/frame_stream.hpp"
#include "devsim/wire/bus_frames.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

TEST(bus_frames, standard_can_frame_keeps_its_id_in_word_0)
{
    can_bus_frame frame;
    frame.id = 0x123;
    frame.dlc = 2;
    frame.data = {0x11, 0x22};
    frame.transmitted = true;
    frame.description = 0x0102;
    // The top four bits must not reach the record: bit 63 of that word is a flag in the next test.
    // What is left is 5.
    frame.timestamp = 0xF000'0000'0000'0005;
    const auto record = can_record(frame);
    ASSERT_EQ(record.size(), 24u);
    // The id sits above two low bits: 0x123 << 2 = 0x48C.
    EXPECT_EQ(get_u16(record, 0), 0x048C);
    EXPECT_EQ(get_u16(record, 2), 0x1000);
    EXPECT_EQ(get_u16(record, 4), 2);
    EXPECT_EQ(record[6], 0x11);
    EXPECT_EQ(record[7], 0x22);
    EXPECT_EQ(get_u16(record, 14), 0x0102);
    EXPECT_EQ(get_u64(record, 16), 5u);
}

TEST(bus_frames, extended_can_fd_frame_splits_id_and_data)
{
    can_bus_frame frame;
    frame.id = 0x1ABCDEF0;
    frame.extended = true;
    frame.fd = true;
    frame.bit_rate_switch = true;
    frame.dlc = 9;
    for (std::uint8_t i = 0; i < 12; ++i)
        frame.data.push_back(i);
    const auto record = can_record(frame);
    ASSERT_EQ(record.size(), 32u);
    // The 29 id bits are split 11, 12 and 6: 0x1ABCDEF0 gives 0x6AF here, 0x37B in the next word
    // and 0x30 above the dlc.
    EXPECT_EQ(get_u16(record, 0), (0x6AF << 2) | 1 | 0x2000 | 0x4000);
    EXPECT_EQ(get_u16(record, 2), 0x37B);
    EXPECT_EQ(get_u16(record, 4), (0x30 << 10) | 9);
    EXPECT_EQ(get_u64(record, 16), std::uint64_t{1} << 63);
    // Data bytes 0 to 7 fill offsets 6 to 13; the other four start at 28.
    EXPECT_EQ(record[13], 7);
    EXPECT_EQ(record[28], 8);
    EXPECT_EQ(record[31], 11);
}

TEST(bus_frames, ethernet_record_counts_data_and_fcs)
{
    ethernet_bus_frame frame;
    frame.data = {1, 2, 3};
    frame.fcs = 0x11223344;
    const auto record = ethernet_record(frame);
    // 28 header bytes, then 3 of data and 4 of FCS; the length field counts the last two together.
    ASSERT_EQ(record.size(), 28u + 7);
    EXPECT_EQ(get_u16(record, 0), 1);
    EXPECT_EQ(get_u16(record, 26), 7);
    EXPECT_EQ(record[28], 1);
    EXPECT_EQ(get_u32(record, 31), 0x11223344u);
}

TEST(frame_stream, the_same_seed_gives_the_same_frames)
{
    EXPECT_EQ(stream_of(1, sample_can_frames(50, 4)), stream_of(1, sample_can_frames(50, 4)));
    EXPECT_NE(stream_of(1, sample_can_frames(50, 4)), stream_of(1, sample_can_frames(50, 5)));
}

} // namespace
} // namespace zar::devsim

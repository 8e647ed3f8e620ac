/*
 * Calls the handlers for storage, memory, clock, disk and file commands directly, without a device
 * around them. Each handler takes its arguments and a device_state, changes the state where the
 * command does so, and returns a packet or, from some handlers, nothing when it refuses. The tests
 * then check both the reply bytes and the state left behind.
 */
#include "devsim/sim/clock_commands.hpp"
#include "devsim/sim/disk_commands.hpp"
#include "devsim/sim/memory_commands.hpp"
#include "devsim/sim/service_replies.hpp"
#include "devsim/sim/storage.hpp"
#include "devsim/wire/device_packet.hpp"
#include "devsim/wire/host_packet.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

// The payload of a long packet (sync, 0, u16 length, u16 network, payload) on `net_id`.
byte_vector long_payload(const byte_vector& packet, std::uint16_t net_id)
{
    // The length field of a long packet counts the whole packet, its six header bytes included.
    EXPECT_GE(packet.size(), 6u);
    EXPECT_EQ(get_u16(packet, 4), net_id);
    EXPECT_EQ(get_u16(packet, 2), packet.size());
    return byte_vector(packet.begin() + 6, packet.end());
}

TEST(storage, unwritten_bytes_differ_by_place_and_memory_and_writes_stay)
{
    storage flash(memory_kind::flash);
    EXPECT_NE(flash.read(0, 512), flash.read(512, 512));
    EXPECT_NE(flash.read(0, 16), storage(memory_kind::sd).read(0, 16));
    const auto before = flash.read(500, 30);
    // Bytes 510 to 513 lie on both sides of the boundary at 512, so the write has to reach two
    // sectors. In the read from 500 they start at index 10.
    flash.write(510, byte_vector{1, 2, 3, 4});
    auto expected = before;
    std::copy_n(byte_vector{1, 2, 3, 4}.begin(), 4, expected.begin() + 10);
    EXPECT_EQ(flash.read(500, 30), expected);
}

TEST(memory_commands, sector_reads_carry_the_sector_number_of_their_memory)
{
    device_state state(device_profile{});
    byte_vector args{1};
    put_u32(args, 7);
    put_u32(args, 256);
    const auto sd = memory_read_reply({0x40, args}, state);
    ASSERT_TRUE(sd);
    const auto sd_payload = long_payload(*sd, sd_read_network);
    // The SD payload opens with a 32-bit sector number, followed by the 512 bytes of sector 7.
    EXPECT_EQ(get_u32(sd_payload, 0), 7u);
    EXPECT_EQ(byte_vector(sd_payload.begin() + 4, sd_payload.end()), state.sd.read(7 * 512, 512));

    args[0] = 0;
    const auto flash = memory_read_reply({0x40, args}, state);
    ASSERT_TRUE(flash);
    // Flash has two bytes of sector number in front of the data, hence 514 where SD has 516.
    EXPECT_EQ(long_payload(*flash, flash_read_network).size(), 514u);

    // The first argument picks the memory: 0 is flash, 1 is SD, and 2 is refused.
    args[0] = 2;
    EXPECT_FALSE(memory_read_reply({0x40, args}, state));
}

TEST(memory_commands, extended_reads_are_limited_to_512_sectors)
{
    device_state state(device_profile{});
    byte_vector data;
    put_u64(data, 0);
    // One sector over the limit.
    put_u32(data, 513);
    EXPECT_FALSE(extended_read_reply(data, state));
}

TEST(clock_commands, what_is_set_is_read_back)
{
    device_state state(device_profile{});
    // Seconds are at index 1, then minutes and hours, with day, month and year in the last three.
    // Starting from 45 seconds leaves room for a tick without a carry into the minutes, so the
    // later fields can be compared exactly.
    const byte_vector fields{0, 45, 30, 6, 3, 15, 12, 26};
    EXPECT_EQ(set_clock_reply({0x50, fields}, state), device_packet(command_network, byte_vector{0x50, 0x01}));
    const auto read = clock_reply(state);
    ASSERT_EQ(read.size(), 14u);
    const byte_vector got(read.begin() + 6, read.end());
    // The clock may have ticked on a second meanwhile.
    EXPECT_TRUE(got == fields || got[1] == 46) << int(got[1]);
    EXPECT_EQ(byte_vector(got.begin() + 2, got.end()), byte_vector(fields.begin() + 2, fields.end()));
}

TEST(clock_commands, impossible_fields_are_refused)
{
    device_state state(device_profile{});
    // In turn: second 60, month 13, day 0, and one byte too few.
    for (const auto& fields : {byte_vector{0, 60, 0, 0, 1, 1, 1, 0}, byte_vector{0, 0, 0, 0, 1, 1, 13, 0},
                               byte_vector{0, 0, 0, 0, 1, 0, 1, 0}, byte_vector{0, 0, 0, 0, 1, 1, 1}}) {
        // Byte 3 of the short reply is the result, after sync, header and the echoed command; 1
        // would mean the clock was set.
        EXPECT_EQ(set_clock_reply({0x50, fields}, state)[3], 0);
    }
    // A set clock is kept as an offset, so a refused one must leave it at zero.
    EXPECT_EQ(state.clock_offset.count(), 0);
}

TEST(disk_commands, a_format_counts_down_at_each_poll)
{
    device_profile profile;
    profile.disks = disk_layout{0, false, {{}, {}}};
    profile.format_sectors = 2500;
    profile.format_step = 1000;
    device_state state(profile);
    disk_layout wanted{1, true, {{true, true, false, 0, 512}, {true, true, true, 0, 512}}};
    start_format(disk_record(wanted), profile, state);
    // The new layout number holds as soon as the format starts, before any poll.
    EXPECT_EQ(state.disks->layout, 1);
    EXPECT_FALSE(state.disks->disks[0].enabled);

    std::vector<std::pair<std::uint16_t, std::uint64_t>> polls;
    for (int i = 0; i < 5; ++i) {
        // Polling is what moves the format on: each reply gives the sectors left and then takes
        // off a step. The last step, 500 - 1000, stops at 0 rather than wrapping round, and
        // further polls repeat 0.
        const auto body = long_payload(format_progress_reply(profile, state), extended_command_network);
        polls.emplace_back(get_u16(body, 4), get_u64(body, 6));
    }
    EXPECT_EQ(polls,
              (std::vector<std::pair<std::uint16_t, std::uint64_t>>{{1, 2500}, {1, 1500}, {1, 500}, {0, 0}, {0, 0}}));
    EXPECT_FALSE(state.format.running);
}

TEST(service_replies, file_chunks_land_at_their_offsets)
{
    device_state state(device_profile{});
    const auto chunk = [](std::uint32_t offset, std::uint32_t length, std::uint8_t value) {
        byte_vector record;
        put_u32(record, 14);
        put_u32(record, 9);
        put_u32(record, offset);
        put_u32(record, length);
        // The data area has a fixed 2048 bytes after the 16-byte head, whatever length says. For
        // the first chunk only 10 of them belong to the file.
        record.resize(16 + 2048, value);
        return record;
    };
    // The later chunk is sent first, so the file must grow to 2058 bytes and have its beginning
    // filled in afterwards.
    ASSERT_TRUE(file_chunk_reply(chunk(2048, 10, 0xBB), state));
    ASSERT_TRUE(file_chunk_reply(chunk(0, 2048, 0xAA), state));
    byte_vector expected(2058, 0xAA);
    std::fill(expected.begin() + 2048, expected.end(), 0xBB);
    EXPECT_EQ(state.files.at(9), expected);
    EXPECT_FALSE(file_chunk_reply(chunk(0, 2049, 0), state));
}

} // namespace
} // namespace zar::devsim

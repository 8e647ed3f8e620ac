#pragma once

#include "devsim/sim/device_state.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>

// The device's disk layout and formatting, through extended commands 0x10 to 0x14; the replies are
// whole packets ready to send. The disk details
// record, 184 bytes: layout; 1; u32 enable mask; 8 zero bytes; bit 0 full format; a zero byte; then
// per disk from 16 on, 14 bytes: u16 flags (bit 0 present, bit 1 initialized), u64 sectors and u32
// bytes per sector; room for twelve disks.
namespace zar::devsim {

inline constexpr std::size_t disk_record_size = 184;
inline constexpr std::size_t disk_record_room = 12;

byte_vector disk_record(const disk_layout& layout);

// 0x10: the record, as the answer to 0x10.
byte_vector disk_details_reply(const disk_layout& layout);

// 0x14 with a record: the device takes the layout, the enables and the full-format flag, without
// formatting; the disks' own facts stay. False for a record too short or a device without disks.
bool take_disk_config(byte_view record, device_state& state);

// 0x11 with a record: takes it as 0x14 does, then formats: `format_sectors` to count down.
void start_format(byte_view record, const device_profile& profile, device_state& state);

// 0x12: the format stops.
void cancel_format(device_state& state);

// 0x13: u16 status (1 formatting, 0 done) and u64 sectors left, as the answer to 0x13; each poll
// during a format counts `format_step` sectors further.
byte_vector format_progress_reply(const device_profile& profile, device_state& state);

} // namespace zar::devsim

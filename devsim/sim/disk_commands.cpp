/*
 * Translates between the device's disk layout and the fixed-size record the host reads and writes,
 * and simulates formatting. A format has no clock of its own: start_format loads a sector count
 * into the device state, and the progress polls themselves run it down until cancel_format or zero
 * ends it.
 */
#include "devsim/sim/disk_commands.hpp"

#include "devsim/sim/replies.hpp"
#include "devsim/wire/device_packet.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint16_t details_id = 0x10;
constexpr std::uint16_t progress_id = 0x13;
constexpr std::size_t entries_at = 16;
constexpr std::size_t entry_size = 14;

} // namespace

byte_vector disk_record(const disk_layout& layout)
{
    byte_vector out(disk_record_size, 0);
    out[0] = layout.layout;
    out[1] = 1;
    out[14] = layout.full_format ? 1 : 0;
    std::uint32_t enables = 0;
    // Disks past the twelfth are left out: 16 + 14 * 12 = 184 fills the record exactly.
    for (std::size_t i = 0; i < std::min(layout.disks.size(), disk_record_room); ++i) {
        const auto& disk = layout.disks[i];
        // The third disk (i = 2) starts at 16 + 28 = 44, with its sectors at 46 and its sector
        // size at 54.
        const std::size_t at = entries_at + entry_size * i;
        set_u16(out, at, static_cast<std::uint16_t>((disk.present ? 1 : 0) | (disk.initialized ? 2 : 0)));
        set_u64(out, at + 2, disk.sectors);
        set_u32(out, at + 10, disk.bytes_per_sector);
        if (disk.enabled)
            enables |= 1u << i;
    }
    set_u32(out, 2, enables);
    return out;
}

byte_vector disk_details_reply(const disk_layout& layout)
{
    return long_packet(extended_command_network, extended_reply(details_id, disk_record(layout)));
}

bool take_disk_config(byte_view record, device_state& state)
{
    // Both tests come before any change, so a rejected record leaves the layout as it was.
    if (!state.disks || record.size() < disk_record_size)
        return false;
    auto& layout = *state.disks;
    layout.layout = record[0];
    layout.full_format = record[14] & 1;
    const std::uint32_t enables = get_u32(record, 2);
    for (std::size_t i = 0; i < std::min(layout.disks.size(), disk_record_room); ++i)
        layout.disks[i].enabled = enables & (1u << i);
    return true;
}

void start_format(byte_view record, const device_profile& profile, device_state& state)
{
    // A rejected record starts nothing, and a format already under way keeps its count.
    if (take_disk_config(record, state))
        state.format = {true, profile.format_sectors};
}

void cancel_format(device_state& state)
{
    state.format = {};
}

byte_vector format_progress_reply(const device_profile& profile, device_state& state)
{
    auto& format = state.format;
    byte_vector body;
    put_u16(body, format.running && format.remaining > 0 ? 1 : 0);
    put_u64(body, format.remaining);
    if (format.remaining == 0)
        format.running = false;
    // Counted down after the reply is filled, so 3000 sectors in steps of 1000 report 3000, 2000,
    // 1000 and then 0 with status 0. The min keeps the unsigned count from wrapping when the step
    // exceeds what is left.
    format.remaining -= std::min(format.remaining, profile.format_step);
    return long_packet(extended_command_network, extended_reply(progress_id, body));
}

} // namespace zar::devsim

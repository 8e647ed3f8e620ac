/*
 * Builds the payloads of the status, disk and settings reports and keeps track of the host's
 * update state. The payloads carry no packet framing, which the caller adds. The update flag
 * depends on two inputs: 0x07 gives the network setting, and take_device_state combines it with a
 * later device state, so the caller must keep both values between packets.
 */
#include "devsim/sim/status_replies.hpp"

#include "devsim/wire/device_packet.hpp"

#include <stdexcept>

namespace zar::devsim {
namespace {

constexpr std::size_t reset_status_size = 26;
constexpr std::uint8_t enable_network_command = 0x07;
constexpr std::uint16_t device_state_network = 0;
constexpr std::uint8_t device_state_kind = 0x06;
constexpr std::uint8_t update_state_raised = 0x10;
constexpr std::uint8_t update_state_lowered = 0x04;
constexpr std::size_t settings_reserved = 7;
constexpr std::uint16_t settings_structure_version = 5;
constexpr std::size_t settings_header_rest = 4;
// Response code, reserved bytes, length field and settings header in front of the block.
constexpr std::size_t settings_overhead = 1 + settings_reserved + 2 + 2 + settings_header_rest;

} // namespace

byte_vector reset_status_reply(std::uint32_t flags)
{
    // Four zero bytes put the flags at offset 4; the resize then adds 18 zeros to reach 26 bytes.
    byte_vector out(4, 0);
    put_u32(out, flags);
    out.resize(reset_status_size, 0);
    return out;
}

std::optional<std::uint8_t> device_state_of(const host_packet& packet)
{
    const auto& payload = packet.payload;
    if (packet.form == host_form::command_long || packet.net_id != device_state_network || payload.size() != 3 ||
        payload[0] != 0 || payload[1] != device_state_kind)
        return std::nullopt;
    return payload[2];
}

bool network_enabled_after(const host_command& command, bool enabled)
{
    // A 0x07 without arguments changes nothing; any nonzero first byte turns the network on.
    if (command.command != enable_network_command || command.arguments.empty())
        return enabled;
    return command.arguments.front() != 0;
}

void take_device_state(std::uint8_t state, bool network_enabled, std::uint32_t& flags)
{
    // State 0x10 counts only with the network on and 0x04 only with it off; every other pairing
    // leaves the flags alone. After 0x07 1, state 0x10 sets bit 1, and 0x04 clears it only once
    // 0x07 0 has come.
    if (state == update_state_raised && network_enabled)
        flags |= update_state_flag;
    else if (state == update_state_lowered && !network_enabled)
        flags &= ~update_state_flag;
}

byte_vector logical_disk_reply(const logical_disk& disk)
{
    byte_vector out;
    put_u16(out, disk.connected ? 1 : 0);
    put_u32(out, disk.value1);
    put_u32(out, disk.value2);
    put_u32(out, disk.value3);
    return out;
}

byte_vector settings_reply(const device_profile& profile)
{
    // The overhead is 1 + 7 + 2 + 2 + 4 = 16 bytes, so the block may be at most 16 bytes short of
    // the payload limit.
    if (profile.settings.size() > long_payload_max - settings_overhead)
        throw std::invalid_argument("settings block too long for one reply");
    byte_vector out{profile.settings_response};
    out.resize(out.size() + settings_reserved);
    // Counts only what follows the length field: a 100-byte block gives 106, in a payload of 116
    // bytes.
    put_u16(out, static_cast<std::uint16_t>(2 + settings_header_rest + profile.settings.size()));
    put_u16(out, settings_structure_version);
    out.resize(out.size() + settings_header_rest);
    out.insert(out.end(), profile.settings.begin(), profile.settings.end());
    return out;
}

} // namespace zar::devsim
